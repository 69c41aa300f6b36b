# The file download of the HTTP layer and its tests.
target_sources(platform_http PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/FileDownloader.cpp)

find_package(Threads REQUIRED)

taloven_add_test(platform_http_download_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/FileDownloaderTest.cpp
  LIBS platform_http platform_http_test_support Threads::Threads)
