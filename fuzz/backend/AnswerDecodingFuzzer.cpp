// Feeds any bytes as a backend answer to the strict JSON decoding of every record the client reads
// from the network. The first byte picks the record, the rest is the body. Decoding may only fail
// with DecodingError (APIError for the error document); a record that reads must write itself back
// and read again from what it wrote.
#include "backend/APIError.hpp"
#include "backend/AttachFileResponse.hpp"
#include "backend/CreateJiraAttachmentResponse.hpp"
#include "backend/Credits.hpp"
#include "backend/CustomEPG.hpp"
#include "backend/DecodingError.hpp"
#include "backend/GetPosterResponse.hpp"
#include "backend/JsonCoding.hpp"
#include "backend/MovieInfo.hpp"
#include "backend/OpenIssueResponse.hpp"
#include "backend/Programme.hpp"
#include "backend/ShareResponse.hpp"
#include "backend/TvShowInfo.hpp"
#include "backend/TvShowSeasonInfo.hpp"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace {

void check(bool condition) {
    if (!condition) {
        __builtin_trap();
    }
}

template <class T>
void decodeAndRoundTrip(std::string_view body) {
    std::optional<T> value;
    try {
        value = TVKAPI::decodeJson<T>(body);
    } catch (const TVKAPI::DecodingError&) {
        return;
    }
    // What we write must read back as the same value; a throw here is a finding too.
    check(TVKAPI::decodeJson<T>(TVKAPI::encodeJson(*value)) == *value);
}

template <class T>
void decodeOnly(std::string_view body) {
    try {
        (void)TVKAPI::decodeJson<T>(body);
    } catch (const TVKAPI::DecodingError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string_view body(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 11) {
    case 0:
        decodeAndRoundTrip<TVKAPI::MovieInfo>(body);
        break;
    case 1:
        decodeAndRoundTrip<TVKAPI::Credits>(body);
        break;
    case 2:
        decodeAndRoundTrip<TVKAPI::TvShowInfo>(body);
        break;
    case 3:
        decodeAndRoundTrip<TVKAPI::TvShowSeasonInfo>(body);
        break;
    case 4:
        decodeAndRoundTrip<std::vector<TVKAPI::Programme>>(body);
        break;
    case 5:
        decodeAndRoundTrip<TVKAPI::CustomEPG>(body);
        break;
    case 6:
        decodeOnly<TVKAPI::ShareResponse>(body);
        break;
    case 7:
        decodeOnly<TVKAPI::GetPosterResponse>(body);
        break;
    case 8:
        decodeOnly<TVKAPI::OpenIssueResponse>(body);
        decodeOnly<TVKAPI::AttachFileResponse>(body);
        break;
    case 9:
        try {
            (void)TVKAPI::CreateJiraAttachmentResponse::fromJson(body);
        } catch (const TVKAPI::DecodingError&) {
        }
        break;
    default:
        try {
            (void)TVKAPI::APIError::decode(TVKAPI::parseJson(body));
        } catch (const TVKAPI::DecodingError&) {
        } catch (const TVKAPI::APIError&) {
        }
        break;
    }
    return 0;
}
