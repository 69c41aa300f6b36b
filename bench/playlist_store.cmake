# The playlist store end to end: a 200,000-entry playlist served from loopback, added by address
# (download, parse, convert, one write), timed by phase.
if(TARGET taloven_app AND TARGET platform_http_test_support)
  # The app's imported Qt targets are visible only in its own directory.
  find_package(Qt6 REQUIRED COMPONENTS Core Gui Qml Quick QuickControls2 Network DBus)
  find_package(QCoro6 0.8 REQUIRED COMPONENTS Core Qml Quick Network DBus)
  add_executable(bench_playlist_store
    ${CMAKE_CURRENT_SOURCE_DIR}/playliststore/PlaylistStoreBenchmark.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/playliststore/BenchPlaylist.cpp
  )
  target_link_libraries(bench_playlist_store PRIVATE taloven_app platform_http_test_support)
endif()

# The same add, stage by stage: where the time of the add goes.
if(TARGET taloven_app AND TARGET platform_http_test_support)
  add_executable(bench_playlist_store_stages
    ${CMAKE_CURRENT_SOURCE_DIR}/playliststore/PlaylistStageBenchmark.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/playliststore/BenchPlaylist.cpp
  )
  target_link_libraries(bench_playlist_store_stages PRIVATE taloven_app platform_http_test_support)
endif()
