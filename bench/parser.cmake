# Parser benchmarks: the synthetic playlist generator and the throughput benchmark.
add_library(parser_bench_playlist STATIC ${CMAKE_CURRENT_SOURCE_DIR}/parser/PlaylistGenerator.cpp)
target_include_directories(parser_bench_playlist PUBLIC ${PROJECT_SOURCE_DIR})

add_executable(bench_parser ${CMAKE_CURRENT_SOURCE_DIR}/parser/ParserBenchmark.cpp)
target_link_libraries(bench_parser PRIVATE tvkparser parser_bench_playlist benchmark::benchmark)

# Not a benchmark itself (bench/run.sh runs bench_*): writes the playlist for bench/compare-parsers.sh.
add_executable(parser_playlist_generate ${CMAKE_CURRENT_SOURCE_DIR}/parser/GeneratePlaylist.cpp)
target_link_libraries(parser_playlist_generate PRIVATE parser_bench_playlist)

# Times one parse of a given file, for bench/compare-parsers.sh.
add_executable(parser_playlist_parse ${CMAKE_CURRENT_SOURCE_DIR}/parser/ParseOnce.cpp)
target_link_libraries(parser_playlist_parse PRIVATE tvkparser)
