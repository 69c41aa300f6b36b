# The channel list offscreen: a section of 50,000 films and one of 5,000 live channels opened over a
# real database file, timed to the first frame, with the peak memory and the delegates made while
# scrolling to the end.
if(TARGET taloven_app)
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2)
  find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Qml Quick)
  add_executable(bench_channel_list ${CMAKE_CURRENT_SOURCE_DIR}/channellist/ChannelListBenchmark.cpp)
  target_link_libraries(bench_channel_list PRIVATE taloven_app taloven_appplugin)
endif()
