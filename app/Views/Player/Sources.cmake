# The full-screen player: its view-models, the overlay and the scrubber, over platform/media.
target_sources(taloven_app PRIVATE
  Views/Player/MediaQmlTypes.hpp
  Views/Player/PlayerControlViewModel.cpp Views/Player/PlayerControlViewModel.hpp
  Views/Player/PlayerPresenter.cpp Views/Player/PlayerPresenter.hpp
  Views/Player/PlayerTimeText.cpp Views/Player/PlayerTimeText.hpp
  Views/Player/PlayerViewModel.cpp Views/Player/PlayerViewModel.hpp
  Views/Player/ScrubberGeometry.cpp Views/Player/ScrubberGeometry.hpp
  Views/Player/ScrubberModel.cpp Views/Player/ScrubberModel.hpp
)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Player/PlayerControlAudioTracksView.qml
  Views/Player/PlayerControlRenderersView.qml
  Views/Player/PlayerControlScrubberView.qml
  Views/Player/PlayerControlSubtitlesView.qml
  Views/Player/PlayerControlView.qml
  Views/Player/PlayerCover.qml
  Views/Player/PlayerSymbolButton.qml
  Views/Player/PlayerView.qml
  Views/Player/PlayerZappingView.qml
)
# The generated type registration includes the QML types' headers by file name.
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Player)
target_link_libraries(taloven_app PUBLIC platform_media)
