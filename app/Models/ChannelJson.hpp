#pragma once

#include <stdexcept>

// The keyed JSON form of a channel (see to_json/from_json beside Channel). Its texts name the key
// that failed, never a value: a stream address can carry a panel login.
namespace ChannelJson {

class DecodingError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace ChannelJson
