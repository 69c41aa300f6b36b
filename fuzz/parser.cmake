# Fuzz targets of the playlist parser.
taloven_add_instrumented_copy(tvkparser tvkparser_fuzzing)

taloven_add_fuzzer(fuzz_parser_pipeline
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/parser/PipelineFuzzer.cpp
  LIBS tvkparser_fuzzing)
taloven_add_fuzzer(fuzz_tvshow_name
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/parser/TvShowNameFuzzer.cpp
  LIBS tvkparser_fuzzing)
