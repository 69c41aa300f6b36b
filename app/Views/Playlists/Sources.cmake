# The playlists screen, its add-playlist forms and the playlist row.
target_sources(taloven_app PRIVATE
  Views/Playlists/AddPlaylistByCodeViewModel.cpp Views/Playlists/AddPlaylistByCodeViewModel.hpp
  Views/Playlists/AddPlaylistByURLViewModel.cpp Views/Playlists/AddPlaylistByURLViewModel.hpp
  Views/Playlists/AddPlaylistByXtreamCodesViewModel.cpp Views/Playlists/AddPlaylistByXtreamCodesViewModel.hpp
  Views/Playlists/PlaylistListModel.cpp Views/Playlists/PlaylistListModel.hpp
  Views/Playlists/PlaylistRowText.cpp Views/Playlists/PlaylistRowText.hpp
  Views/Playlists/PlaylistsViewModel.cpp Views/Playlists/PlaylistsViewModel.hpp
  Views/Playlists/WebAddressCheck.cpp Views/Playlists/WebAddressCheck.hpp
  Views/Playlists/XtreamCodesAddress.cpp Views/Playlists/XtreamCodesAddress.hpp
)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Playlists/AddPlaylistByCodeView.qml
  Views/Playlists/AddPlaylistByURLView.qml
  Views/Playlists/AddPlaylistByXtreamCodesView.qml
  Views/Playlists/PlaylistFormPage.qml
  Views/Playlists/PlaylistListItemView.qml
  Views/Playlists/PlaylistsView.qml
  Views/Playlists/ShareResultDialog.qml
)
# The generated type registration includes the view-models' headers by file name.
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Playlists)
