# The support-request attachments and the settings store, with the desktop's device information
# and web browser behind their platform layers.
find_package(libzip REQUIRED)
target_sources(taloven_app PRIVATE
  OpenIssueHelper.cpp OpenIssueHelper.hpp
  Stores/MenuItem.hpp
  Stores/MenuItemType.cpp Stores/MenuItemType.hpp
  Stores/SettingsStore.cpp Stores/SettingsStore.hpp
)
target_link_libraries(taloven_app PUBLIC libzip::zip platform_device platform_web)
