# The HTTP client: requests with interceptors, retries, serializers, multipart forms and cancellation.
find_package(PkgConfig REQUIRED)

target_sources(platform_http PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CancellationToken.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ContentTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurlHandlePool.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurlMime.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurlShare.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CurlTransfer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DataResponseSerializer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EmptyResponsePolicy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpClient.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpHeaders.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpMethod.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HttpRequest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MultipartForm.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RequestInterceptor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RetryDecision.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SystemSleeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UrlComponents.cpp
)

# A loopback HTTP(S) server with scripted answers, a certificate made for it at run time and a
# sleeper that only records, for the tests of this layer and of the services built on it.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
find_package(OpenSSL REQUIRED)
add_library(platform_http_test_support STATIC
  ${CMAKE_CURRENT_LIST_DIR}/tests/support/LoopbackServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/support/RecordingSleeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/support/SilentServer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/tests/support/TestCertificate.cpp
)
target_include_directories(platform_http_test_support PUBLIC ${PROJECT_SOURCE_DIR})
target_link_libraries(platform_http_test_support PUBLIC platform_http PkgConfig::HTTPLIB OpenSSL::SSL OpenSSL::Crypto)
taloven_test_code(platform_http_test_support)

taloven_add_test(platform_http_client_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/ConnectionReuseTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/HttpClientTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/HttpClientTimeoutTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/HttpPartsTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/MultipartUploadTest.cpp
  LIBS platform_http_test_support)
