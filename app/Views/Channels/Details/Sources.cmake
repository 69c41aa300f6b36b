# What the film and series screens share: the channel, loading and page-opener plumbing, credits,
# the image gallery, outside pages and texts.
target_sources(taloven_app PRIVATE
  Views/Channels/Details/ChannelDetailViewModel.cpp Views/Channels/Details/ChannelDetailViewModel.hpp
  Views/Channels/Details/CreditsItems.cpp Views/Channels/Details/CreditsItems.hpp
  Views/Channels/Details/DetailTexts.cpp Views/Channels/Details/DetailTexts.hpp
  Views/Channels/Details/ExternalLinks.cpp Views/Channels/Details/ExternalLinks.hpp
  Views/Channels/Details/GalleryItem.cpp Views/Channels/Details/GalleryItem.hpp
  Views/Channels/Details/HorizontalGalleryModel.cpp Views/Channels/Details/HorizontalGalleryModel.hpp
)
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/Details)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Channels/Details/CreditsItemView.qml
  Views/Channels/Details/CreditsView.qml
  Views/Channels/Details/DetailBackdrop.qml
  Views/Channels/Details/DetailButton.qml
  Views/Channels/Details/DetailButtonRow.qml
  Views/Channels/Details/DetailContent.qml
  Views/Channels/Details/DetailHeader.qml
  Views/Channels/Details/DetailScroller.qml
  Views/Channels/Details/HorizontalGalleryView.qml
)
