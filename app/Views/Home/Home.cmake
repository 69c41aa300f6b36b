# The root tab view with its view-model and tab items, and its deep link: the link's reading and the
# delayed opening of the root player.
target_sources(taloven_app PRIVATE
  Views/Home/HomeItem.cpp Views/Home/HomeItem.hpp
  Views/Home/HomeViewModel.cpp Views/Home/HomeViewModel.hpp
  Views/Home/DeepLink.cpp Views/Home/DeepLink.hpp
  Views/Home/DelayedCalls.hpp
  Views/Home/OpenedUrls.cpp Views/Home/OpenedUrls.hpp
  Views/Home/TimerDelayedCalls.cpp Views/Home/TimerDelayedCalls.hpp
)
qt_target_qml_sources(taloven_app QML_FILES
  Views/Home/HomeView.qml
)
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Home)
