# The daily programme guide: the time axis, the guide screen, the programme details and reminders.
target_sources(taloven_app PRIVATE
  Views/Guide/GuideAxis.cpp Views/Guide/GuideAxis.hpp
)
target_include_directories(taloven_app PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/Views/Guide)
