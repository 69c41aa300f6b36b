# The value types, the reporting rules and the proxy, without libVLC playing anything.
taloven_add_test(platform_media_tests
  SOURCES
    tests/MediaValueTests.cpp
    tests/PlaybackReporterTests.cpp
  LIBS platform_media
)

# Real libVLC on the committed fixture (dummy audio output), a loopback server for streams.
taloven_add_test(platform_media_vlc_tests
  SOURCES
    tests/MediaTestSupport.cpp
    tests/MediaTestSupport.hpp
    tests/VlcRendererTests.cpp
    tests/VlcStreamPlayerTests.cpp
  LIBS platform_media platform_http_test_support
  # libVLC's log is routed in at debug level; the tests' output stays readable without it.
  ENV QT_LOGGING_RULES=taloven.vlc.debug=false
)
