# What every screen stands on: the view-model base with its load guard and failure reporter.
target_sources(taloven_app PRIVATE
  Views/Screen/LoadGuard.hpp
  Views/Screen/ScreenModel.cpp Views/Screen/ScreenModel.hpp
  Views/Screen/ScreenReporter.cpp Views/Screen/ScreenReporter.hpp
)
# The generated type registration includes the QML types' headers by file name.
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Screen)
