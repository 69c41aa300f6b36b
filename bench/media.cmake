# Playback benchmark: time from play to the first frame on the video item for the fixture served from
# loopback, and CPU per second of 720p playback into the item.
if(TARGET platform_media AND TARGET platform_http_test_support)
  add_executable(bench_media_playback ${CMAKE_CURRENT_LIST_DIR}/media/PlaybackBenchmark.cpp
    ${bench_build_paths})
  target_include_directories(bench_media_playback PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(bench_media_playback PRIVATE platform_media platform_http_test_support)
endif()
