# The settings screen, the support-request form and the news bulletin.
target_sources(taloven_app PRIVATE
  Views/Settings/OpenIssueViewModel.cpp Views/Settings/OpenIssueViewModel.hpp
  Views/Settings/SettingsViewModel.cpp Views/Settings/SettingsViewModel.hpp
  Views/Settings/WebPageAddress.cpp Views/Settings/WebPageAddress.hpp
)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Settings/OnBoardingView.qml
  Views/Settings/OpenIssueView.qml
  Views/Settings/SettingsView.qml
)
# The generated type registration includes the view-models' headers by file name.
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Settings)
