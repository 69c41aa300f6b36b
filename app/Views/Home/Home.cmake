# The root view's deep link: the link's reading and the delayed opening of the root player.
target_sources(taloven_app PRIVATE
  Views/Home/DeepLink.cpp Views/Home/DeepLink.hpp
  Views/Home/DelayedCalls.hpp
  Views/Home/OpenedUrls.cpp Views/Home/OpenedUrls.hpp
  Views/Home/TimerDelayedCalls.cpp Views/Home/TimerDelayedCalls.hpp
)
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Home)
