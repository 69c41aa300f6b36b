#pragma once

#include "backend/DecodingError.hpp"
#include "backend/JsonCoding.hpp"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace TVKAPI::testing {

// One change to a good JSON answer and what reading it must then give: success, or a DecodingError
// of this kind at this key path.
struct DecodingCase {
    const char* name;
    std::function<void(nlohmann::json&)> change;
    std::optional<DecodingError::Kind> failure = std::nullopt;
    std::string path = "";
};

inline void remove(nlohmann::json& json, const std::string& key) {
    json.erase(key);
}

// Runs every case on a copy of `good`; `check` looks at the records that read.
template <class R>
void runDecodingCases(const nlohmann::json& good, const std::vector<DecodingCase>& cases,
                      const std::function<void(const DecodingCase&, const R&)>& check = {}) {
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json json = good;
        c.change(json);
        try {
            const R record = decodeJson<R>(json.dump());
            EXPECT_FALSE(c.failure) << "read, but should fail";
            if (check && !c.failure) {
                check(c, record);
            }
        } catch (const DecodingError& error) {
            ASSERT_TRUE(c.failure) << error.what();
            EXPECT_EQ(error.kind(), *c.failure) << error.what();
            EXPECT_EQ(DecodingError::pathText(error.codingPath()), c.path) << error.what();
        }
    }
}

} // namespace TVKAPI::testing
