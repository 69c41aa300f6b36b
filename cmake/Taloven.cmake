# Shared helpers for the project's targets.

# taloven_test_code(<target>)
# Test code is compiled without optimisation: it is most of what the build compiles, and what it
# exercises (the libraries) keeps the preset's flags. Line tables stay, so that failures and the
# sanitizers' reports still name a line.
function(taloven_test_code target)
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# taloven_find_qt_test([<more Qt components>...])
# Qt Test for the tests, without the two folder names its target puts on every compile line (for
# QFINDTESTDATA, which no test uses; tests find their data through TALOVEN_TEST_DATA): absolute
# folders there would make every test source a compiler-cache miss in another clone.
macro(taloven_find_qt_test)
  find_package(Qt6 REQUIRED COMPONENTS Test ${ARGN})
  get_target_property(taloven_qt_test_definitions Qt6::Test INTERFACE_COMPILE_DEFINITIONS)
  list(FILTER taloven_qt_test_definitions EXCLUDE REGEX "^QT_TESTCASE_(BUILD|SOURCE)DIR=")
  set_target_properties(Qt6::Test PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${taloven_qt_test_definitions}")
endmacro()

# taloven_add_test(<name> SOURCES <files...> LIBS <targets...> [ENV <VAR=value>...] [LABELS <label>...]
#                  [SUITE_ENV <gtest filter> <VAR=value>])
# One GoogleTest executable whose cases CTest discovers one by one. The environment goes through
# env(1) as the test's launcher: CTest's ENVIRONMENT property cannot carry a list through
# gtest_discover_tests. SUITE_ENV gives the cases that the filter matches one more variable of their
# own, through that property.
function(taloven_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;ENV;LABELS;SUITE_ENV" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  taloven_test_code(${name})
  # The leak check's known leaks of Qt and libVLC are the same for every test (nothing without asan).
  set(launcher /usr/bin/env QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software
    TALOVEN_TEST_DATA=${CMAKE_CURRENT_SOURCE_DIR}
    ASAN_OPTIONS=fast_unwind_on_malloc=0:malloc_context_size=12
    LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/cmake/lsan.supp:print_suppressions=0
    ${ARG_ENV})
  set_target_properties(${name} PROPERTIES CROSSCOMPILING_EMULATOR "${launcher}")
  set(properties TIMEOUT 120)
  if(ARG_LABELS)
    list(APPEND properties LABELS "${ARG_LABELS}")
  endif()
  if(ARG_SUITE_ENV)
    list(GET ARG_SUITE_ENV 0 filter)
    list(GET ARG_SUITE_ENV 1 variable)
    gtest_discover_tests(${name}
      TEST_FILTER "${filter}"
      TEST_LIST ${name}_SUITE_ENV_TESTS
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties} ENVIRONMENT "${variable}")
    gtest_discover_tests(${name}
      TEST_FILTER "-${filter}"
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties})
  else()
    gtest_discover_tests(${name}
      DISCOVERY_TIMEOUT 60
      PROPERTIES ${properties})
  endif()
endfunction()

# taloven_unity(<target> [ALONE <source>...])
# The target's sources compile in groups of up to eight, each group one generated source that
# includes them: most of a source's compile is reading the Qt, JSON and standard headers it shares
# with its neighbours, and a group reads them once. The group includes its sources by a path
# relative to itself, so that another clone of the same commit still finds the group in the
# compiler cache (CMake's own unity build writes absolute paths). A source in ALONE and one with
# flags of its own compile by themselves; so does a generated one, since a group would not wait for
# its generation (CMake's own unity build, which knows, groups the QML byte code). Call it once the
# target has all its sources.
function(taloven_unity target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "ALONE")
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(alone)
  foreach(source IN LISTS arg_ALONE)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
    list(APPEND alone ${source})
  endforeach()
  get_target_property(sources ${target} SOURCES)
  set(grouped)
  set(found)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$" OR source MATCHES "\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE)
    list(APPEND found ${source})
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR ${source} generated)
    get_source_file_property(definitions ${source} TARGET_DIRECTORY ${target} COMPILE_DEFINITIONS)
    get_source_file_property(options ${source} TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if(generated OR definitions OR options OR source IN_LIST alone)
      continue()
    endif()
    list(APPEND grouped ${source})
  endforeach()
  # A name left in ALONE after its source moved would otherwise be ignored without a word.
  foreach(source IN LISTS alone)
    if(NOT source IN_LIST found)
      message(FATAL_ERROR "taloven_unity(${target}): ${source} is not one of its sources")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES grouped)
  list(SORT grouped)
  set(unity_dir ${binary_dir}/${target}_unity)
  list(LENGTH grouped total)
  set(group_files)
  set(start 0)
  set(index 0)
  while(start LESS total)
    list(SUBLIST grouped ${start} 8 members)
    set(content)
    foreach(source IN LISTS members)
      file(RELATIVE_PATH relative ${unity_dir} ${source})
      string(APPEND content "#include \"${relative}\"\n")
    endforeach()
    set(group ${unity_dir}/group_${index}.cpp)
    file(CONFIGURE OUTPUT ${group} CONTENT "${content}")
    list(APPEND group_files ${group})
    math(EXPR start "${start} + 8")
    math(EXPR index "${index} + 1")
  endwhile()
  set_source_files_properties(${grouped} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${target} PRIVATE ${group_files})
endfunction()
