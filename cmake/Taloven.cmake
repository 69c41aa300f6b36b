# Shared helpers for the project's targets.

# taloven_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value>...] [LABELS <label>...])
# One GoogleTest executable whose cases CTest discovers one by one. The environment goes through
# env(1) as the test's launcher: CTest's ENVIRONMENT property cannot carry a list through
# gtest_discover_tests.
function(taloven_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  # The leak check's known leaks of Qt and libVLC are the same for every test (nothing without asan).
  set(launcher /usr/bin/env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
    TALOVEN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}
    ASAN_OPTIONS=fast_unwind_on_malloc=0
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0
    ${ARG_ENV})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  set(properties TIMEOUT 120)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_TIMEOUT 60
    PROPERTIES ${properties})
endfunction()
