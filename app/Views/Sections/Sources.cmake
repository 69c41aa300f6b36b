# The sections list and the playlist split browser.
target_sources(taloven_app PRIVATE
  Views/Sections/ChannelCountText.cpp Views/Sections/ChannelCountText.hpp
  Views/Sections/PlaylistSplitViewModel.cpp Views/Sections/PlaylistSplitViewModel.hpp
  Views/Sections/SectionListModel.cpp Views/Sections/SectionListModel.hpp
  Views/Sections/SectionsFilterOption.cpp Views/Sections/SectionsFilterOption.hpp
  Views/Sections/SectionsViewModel.cpp Views/Sections/SectionsViewModel.hpp
)
# The generated type registration includes the QML types' headers by file name.
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Sections)
qt_target_qml_sources(taloven_app
  QML_FILES
    Views/Sections/SectionHeaderView.qml
    Views/Sections/SectionListItemView.qml
    Views/Sections/PlaylistSplitView.qml
    Views/Sections/SectionsView.qml
)
