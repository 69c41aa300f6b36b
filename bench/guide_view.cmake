# The daily guide screen offscreen: 500 live channels over 100,000 and 1,000,000 stored programmes,
# the first frame and the scrolling side by side. The database files are kept in the build folder.
if(TARGET taloven_app)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2)
  add_executable(bench_guide_view
    ${CMAKE_CURRENT_LIST_DIR}/guideview/GuideViewBenchmark.cpp
    ${CMAKE_CURRENT_LIST_DIR}/guideview/GuideViewDatabase.cpp
    ${bench_build_paths})
  target_include_directories(bench_guide_view PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_guide_view PRIVATE taloven_app taloven_appplugin)
endif()
