# Backend calls over kept connections: bench_http_poster_lookups.
if(TARGET tvkapi AND TARGET platform_http_test_support)
  add_executable(bench_http_poster_lookups ${CMAKE_CURRENT_LIST_DIR}/http/PosterLookupBench.cpp)
  target_link_libraries(bench_http_poster_lookups PRIVATE tvkapi platform_http_test_support)
endif()
