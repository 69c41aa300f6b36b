#pragma once

#include "backend/DecodingError.hpp"

#include <nlohmann/json_fwd.hpp>

namespace TVKAPI {

// What a record or enumeration header needs to declare its coding, without the JSON library's
// definitions (a few seconds of compiling for every source that includes it). Sources that read or
// write JSON include "backend/JsonCoding.hpp".
class JsonObjectReader;
class JsonObjectWriter;

template <class T>
struct JsonCoding;

} // namespace TVKAPI
