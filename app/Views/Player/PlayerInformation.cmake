# The player's information, now playing and resume, the zapping strip and the track menus.
target_sources(taloven_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/NowPlayingPublication.cpp ${CMAKE_CURRENT_LIST_DIR}/NowPlayingPublication.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerInformationModel.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayerInformationModel.hpp
  ${CMAKE_CURRENT_LIST_DIR}/RecentSaveRule.cpp ${CMAKE_CURRENT_LIST_DIR}/RecentSaveRule.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerTrackMenu.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayerTrackMenu.hpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerZappingModel.cpp ${CMAKE_CURRENT_LIST_DIR}/PlayerZappingModel.hpp
  ${CMAKE_CURRENT_LIST_DIR}/TrackMenuModel.cpp ${CMAKE_CURRENT_LIST_DIR}/TrackMenuModel.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ResumeRule.cpp ${CMAKE_CURRENT_LIST_DIR}/ResumeRule.hpp
  ${CMAKE_CURRENT_LIST_DIR}/ZappingDrag.cpp ${CMAKE_CURRENT_LIST_DIR}/ZappingDrag.hpp
)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Player/PlayerTrackMenuButton.qml
)
target_link_libraries(taloven_app PUBLIC platform_nowplaying)
# The generated type registration includes the QML types' headers by file name.
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_LIST_DIR})
