# Database benchmarks: bench_db_* executables.
if(TARGET tvkdb)
  add_executable(bench_db_channel_insert ${CMAKE_CURRENT_LIST_DIR}/database/ChannelInsertBench.cpp)
  target_link_libraries(bench_db_channel_insert PRIVATE tvkdb)
endif()
