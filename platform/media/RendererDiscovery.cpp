/*
 * Defines the interface's virtual destructor out of line, nothing more.
 */
#include "platform/media/RendererDiscovery.hpp"

namespace platform::media {

RendererDiscovery::~RendererDiscovery() = default;

} // namespace platform::media
