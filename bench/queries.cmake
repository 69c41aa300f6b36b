# Query benchmark: the read queries of the database on 200,000 channels and 1,000,000 programmes.
if(TARGET tvkdb)
  add_executable(bench_db_queries
    ${CMAKE_CURRENT_LIST_DIR}/queries/QueryBenchmark.cpp
    ${CMAKE_CURRENT_LIST_DIR}/queries/QueryLibrary.cpp)
  target_include_directories(bench_db_queries PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_db_queries PRIVATE tvkdb benchmark::benchmark)
endif()
