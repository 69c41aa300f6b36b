# Fuzz targets of the playlist parser. libFuzzer only learns from code built with its coverage
# instrumentation, so the targets link an instrumented build of the parser's sources.
get_target_property(tvkparser_sources tvkparser SOURCES)
get_target_property(tvkparser_dir tvkparser SOURCE_DIR)
list(TRANSFORM tvkparser_sources PREPEND ${tvkparser_dir}/)
add_library(tvkparser_fuzzing STATIC ${tvkparser_sources})
target_include_directories(tvkparser_fuzzing PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(tvkparser_fuzzing PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(tvkparser_fuzzing PUBLIC platform_http Threads::Threads)

taloven_add_fuzzer(fuzz_parser_pipeline
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/parser/PipelineFuzzer.cpp
  LIBS tvkparser_fuzzing)
taloven_add_fuzzer(fuzz_tvshow_name
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/parser/TvShowNameFuzzer.cpp
  LIBS tvkparser_fuzzing)
