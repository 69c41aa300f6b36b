# The film detail screen.
target_sources(taloven_app PRIVATE
  Views/Channels/Vod/VodChannelDetailViewModel.cpp Views/Channels/Vod/VodChannelDetailViewModel.hpp
)
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/Vod)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Channels/Vod/VodChannelDetailView.qml
)
