# The file download of the HTTP layer and its tests.
target_sources(platform_http PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/FileDownloader.cpp)

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(TALOVEN_DOWNLOAD_HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)

taloven_add_test(platform_http_download_test
  SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/tests/FileDownloaderTest.cpp
  LIBS platform_http PkgConfig::TALOVEN_DOWNLOAD_HTTPLIB Threads::Threads)
