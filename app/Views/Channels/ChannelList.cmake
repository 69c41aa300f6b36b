# The channel list screen with its actions, the section channels screen, and what QML may show of a
# channel (ChannelFacts).
target_sources(taloven_app PRIVATE
  Views/Channels/ChannelContextMenu.cpp Views/Channels/ChannelContextMenu.hpp
  Views/Channels/ChannelFacts.cpp Views/Channels/ChannelFacts.hpp
  Views/Channels/ChannelListCursor.cpp Views/Channels/ChannelListCursor.hpp
  Views/Channels/ChannelListModel.cpp Views/Channels/ChannelListModel.hpp
  Views/Channels/ChannelListRows.cpp Views/Channels/ChannelListRows.hpp
  Views/Channels/ChannelPlayGate.cpp Views/Channels/ChannelPlayGate.hpp
  Views/Channels/ChannelTypeDisplay.cpp Views/Channels/ChannelTypeDisplay.hpp
  Views/Channels/ChannelTypeFilter.cpp Views/Channels/ChannelTypeFilter.hpp
  Views/Channels/ChannelsViewModel.cpp Views/Channels/ChannelsViewModel.hpp
  Views/Channels/ChannelsViewSections.cpp Views/Channels/ChannelsViewSections.hpp
  Views/Channels/ChannelsViewType.cpp Views/Channels/ChannelsViewType.hpp
  Views/Channels/CombinedChannelsPlaceholder.cpp Views/Channels/CombinedChannelsPlaceholder.hpp
  Views/Channels/CombinedChannelsViewModel.cpp Views/Channels/CombinedChannelsViewModel.hpp
  Views/Channels/GroupedChannelsBinding.cpp Views/Channels/GroupedChannelsBinding.hpp
  Views/Channels/SharedChannels.cpp Views/Channels/SharedChannels.hpp
)
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Channels/ChannelsView.qml
  Views/Channels/ChannelsViewToolbar.qml
  Views/Channels/CombinedChannelsView.qml
)
