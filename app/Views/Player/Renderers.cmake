# Renderer discovery and casting, the renderer menu.
target_sources(taloven_app PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/../../RendererDiscoverer.cpp ${CMAKE_CURRENT_LIST_DIR}/../../RendererDiscoverer.hpp
  ${CMAKE_CURRENT_LIST_DIR}/RendererMenuModel.cpp ${CMAKE_CURRENT_LIST_DIR}/RendererMenuModel.hpp
)
