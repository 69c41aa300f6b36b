# Fuzz target of the backend client's answer decoding, over an instrumented build of its sources.
find_package(nlohmann_json 3.11 REQUIRED)
get_target_property(tvkapi_sources tvkapi SOURCES)
get_target_property(tvkapi_dir tvkapi SOURCE_DIR)
list(TRANSFORM tvkapi_sources PREPEND ${tvkapi_dir}/)
add_library(tvkapi_fuzzing STATIC ${tvkapi_sources})
target_include_directories(tvkapi_fuzzing PUBLIC ${PROJECT_SOURCE_DIR})
target_compile_options(tvkapi_fuzzing PRIVATE -fsanitize=fuzzer-no-link,address,undefined)
target_link_libraries(tvkapi_fuzzing PUBLIC platform_http nlohmann_json::nlohmann_json)

taloven_add_fuzzer(fuzz_backend_answers
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/backend/AnswerDecodingFuzzer.cpp
  LIBS tvkapi_fuzzing)
