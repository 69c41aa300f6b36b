# The player over libVLC: the shared instance, the media player, the frames and the Qt Quick item.
target_sources(platform_media PRIVATE
  FrameSink.cpp FrameSink.hpp
  StreamPlayerView.cpp StreamPlayerView.hpp
  VlcRendererDiscovery.cpp VlcRendererDiscovery.hpp
  VlcStreamPlayer.cpp VlcStreamPlayer.hpp
)
