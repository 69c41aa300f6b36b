# Fuzz target of the backend client's answer decoding.
find_package(nlohmann_json 3.11 REQUIRED)
taloven_add_instrumented_copy(tvkapi tvkapi_fuzzing)

taloven_add_fuzzer(fuzz_backend_answers
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/backend/AnswerDecodingFuzzer.cpp
  LIBS tvkapi_fuzzing)
