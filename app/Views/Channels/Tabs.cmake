# The favourites, recents and search tabs around the channel list.
target_sources(taloven_app PRIVATE
  Views/Channels/ChannelsTabViewModel.cpp Views/Channels/ChannelsTabViewModel.hpp
  Views/Channels/FavouriteChannelsViewModel.cpp Views/Channels/FavouriteChannelsViewModel.hpp
  Views/Channels/RecentChannelsViewModel.cpp Views/Channels/RecentChannelsViewModel.hpp
  Views/Channels/SearchChannelsViewModel.cpp Views/Channels/SearchChannelsViewModel.hpp
)
qt_target_qml_sources(taloven_app
  QML_FILES
    Views/Channels/ChannelsTabPage.qml
    Views/Channels/FavouriteChannelsView.qml
    Views/Channels/RecentChannelsView.qml
    Views/Channels/SearchChannelsView.qml
)
