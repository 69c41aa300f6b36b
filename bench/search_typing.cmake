# The search tab typed into over a library of 200,000 channels (or the count given) made from the
# synthetic playlist: the time from the last key to the final rows, the longest stall while typing and
# the time from one letter to its rows.
if(TARGET taloven_app AND TARGET parser_bench_playlist)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2)
  find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Qml Quick)
  add_executable(bench_search_typing ${CMAKE_CURRENT_SOURCE_DIR}/searchtyping/SearchTypingBenchmark.cpp)
  target_link_libraries(bench_search_typing PRIVATE taloven_app taloven_appplugin parser_bench_playlist)
endif()
