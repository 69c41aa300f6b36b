#pragma once

namespace platform::cache {

// For holders of an object cache that only name its type: the full header brings the JSON
// library's definitions, a few seconds of compiling for every source that includes it.
template <typename T>
class ObjectCache;

} // namespace platform::cache
