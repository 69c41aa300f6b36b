# The playlist, section, channel and programme records with their queries and batch inserts.
target_sources(tvkdb PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/ChannelDao.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChannelDaoListings.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ChannelDaoSearches.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LocalDay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlaylistDao.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProgrammeDao.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SectionDao.cpp
)

taloven_add_test(tvkdb_queries_test
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/tests/ChannelDaoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ChannelSearchTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/LocalDayTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/PlaylistDaoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/ProgrammeDaoTest.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QueryCatalogue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/QueryTestDatabase.cpp
    ${CMAKE_CURRENT_LIST_DIR}/tests/SectionDaoTest.cpp
  LIBS tvkdb
)
