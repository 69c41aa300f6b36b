# The pictures of channels: the logo cache and its store, the one picture view with its fetchers,
# the live channel row, and the film and series poster tiles; RemotePicture for other pictures, and
# SymbolIcon for the screens' named symbols.
target_sources(taloven_app PRIVATE
  Models/ChannelLogo.cpp Models/ChannelLogo.hpp
  Stores/ChannelImageStore.cpp Stores/ChannelImageStore.hpp
  Views/Pictures/ChannelImageFetcher.cpp Views/Pictures/ChannelImageFetcher.hpp
  Views/Pictures/ChannelImageModel.cpp Views/Pictures/ChannelImageModel.hpp
  Views/Pictures/PictureAuthorization.cpp Views/Pictures/PictureAuthorization.hpp
  Views/Pictures/PictureDownload.cpp Views/Pictures/PictureDownload.hpp
  Views/Pictures/PictureModel.cpp Views/Pictures/PictureModel.hpp
  Views/Pictures/PictureView.cpp Views/Pictures/PictureView.hpp
  Views/Pictures/RemotePictureModel.cpp Views/Pictures/RemotePictureModel.hpp
  Views/Pictures/SymbolIcon.cpp Views/Pictures/SymbolIcon.hpp
  Views/Channels/Live/LiveChannelListItemModel.cpp Views/Channels/Live/LiveChannelListItemModel.hpp
  Views/Channels/Live/LiveChannelLogoFetcher.cpp Views/Channels/Live/LiveChannelLogoFetcher.hpp
  Views/Channels/Live/LiveProgrammeMemory.cpp Views/Channels/Live/LiveProgrammeMemory.hpp
  Views/Channels/PosterFetcher.cpp Views/Channels/PosterFetcher.hpp
  Views/Channels/Vod/VodPosterFetcher.cpp Views/Channels/Vod/VodPosterFetcher.hpp
  Views/Channels/TvSeries/TvSeriePosterFetcher.cpp Views/Channels/TvSeries/TvSeriePosterFetcher.hpp
)
qt_target_qml_sources(taloven_app
  QML_FILES
    Views/Pictures/ChannelImage.qml
    Views/Pictures/PictureSpinner.qml
    Views/Pictures/RemotePicture.qml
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
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Pictures
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/Live
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/Vod
  ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/TvSeries)
target_link_libraries(taloven_app PUBLIC QCoro6::Network)
