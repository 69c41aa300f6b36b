# The series detail screen.
target_sources(taloven_app PRIVATE
  Views/Channels/TvSeries/EpisodeRows.cpp Views/Channels/TvSeries/EpisodeRows.hpp
  Views/Channels/TvSeries/TvSerieDetailSource.cpp Views/Channels/TvSeries/TvSerieDetailSource.hpp
  Views/Channels/TvSeries/TvSerieDetailViewModel.cpp Views/Channels/TvSeries/TvSerieDetailViewModel.hpp
)
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Channels/TvSeries)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Channels/TvSeries/TvSerieDetailView.qml
)
