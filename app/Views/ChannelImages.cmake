# The pictures of channels: the logo cache and its store, the one picture view with its fetchers,
# the live channel row, and the film and series poster tiles; RemotePicture for other pictures.
target_sources(taloven_app PRIVATE
  Models/ChannelLogo.cpp Models/ChannelLogo.hpp
  Stores/ChannelImageStore.cpp Stores/ChannelImageStore.hpp
  Views/ChannelFacts.cpp Views/ChannelFacts.hpp
  Views/ChannelImageFetcher.cpp Views/ChannelImageFetcher.hpp
  Views/ChannelImageModel.cpp Views/ChannelImageModel.hpp
  Views/PictureAuthorization.cpp Views/PictureAuthorization.hpp
  Views/PictureDownload.cpp Views/PictureDownload.hpp
  Views/PictureModel.cpp Views/PictureModel.hpp
  Views/PictureView.cpp Views/PictureView.hpp
  Views/RemotePictureModel.cpp Views/RemotePictureModel.hpp
  Views/Channels/Live/LiveChannelListItemModel.cpp Views/Channels/Live/LiveChannelListItemModel.hpp
  Views/Channels/Live/LiveChannelLogoFetcher.cpp Views/Channels/Live/LiveChannelLogoFetcher.hpp
  Views/Channels/Live/LiveProgrammeMemory.cpp Views/Channels/Live/LiveProgrammeMemory.hpp
  Views/Channels/PosterFetcher.cpp Views/Channels/PosterFetcher.hpp
  Views/Channels/Vod/VodPosterFetcher.cpp Views/Channels/Vod/VodPosterFetcher.hpp
  Views/Channels/TvSeries/TvSeriePosterFetcher.cpp Views/Channels/TvSeries/TvSeriePosterFetcher.hpp
)
qt_target_qml_sources(taloven_app
  QML_FILES
    Views/ChannelImage.qml
    Views/PictureSpinner.qml
    Views/RemotePicture.qml
    Views/Channels/PosterTileFrame.qml
    Views/Channels/PosterView.qml
    Views/Channels/Live/ChannelPlaceholderImage.qml
    Views/Channels/Live/LiveChannelListItemView.qml
    Views/Channels/Live/PlainProgressViewStyle.qml
    Views/Channels/Vod/VodChannelPosterView.qml
    Views/Channels/TvSeries/TvSeriePosterView.qml
)
# The generated type registration includes the QML types' headers by file name.
target_include_directories(taloven_app PRIVATE
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/Live
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/Vod
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/TvSeries)
target_link_libraries(taloven_app PUBLIC QCoro6::Network)
