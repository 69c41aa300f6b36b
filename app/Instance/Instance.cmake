# A single running instance: later starts hand their link over a local socket and end.
target_sources(taloven_app PRIVATE
  Instance/InstanceLock.cpp Instance/InstanceLock.hpp
  Instance/InstanceSocket.cpp Instance/InstanceSocket.hpp
  Instance/LinkForwarder.cpp Instance/LinkForwarder.hpp
  Instance/LinkReception.cpp Instance/LinkReception.hpp
  Instance/LinkServer.cpp Instance/LinkServer.hpp
  Instance/PeerCredentials.cpp Instance/PeerCredentials.hpp
)
