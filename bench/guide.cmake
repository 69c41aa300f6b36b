# The guide reads of a channel list, with and without the index in the reads' collation.
if(TARGET tvkdb)
  add_executable(bench_guide_reads
    ${CMAKE_CURRENT_LIST_DIR}/guide/GuideReadBench.cpp
    ${CMAKE_CURRENT_LIST_DIR}/queries/QueryLibrary.cpp)
  target_include_directories(bench_guide_reads PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_guide_reads PRIVATE tvkdb)
endif()
