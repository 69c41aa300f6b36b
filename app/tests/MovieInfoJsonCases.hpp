#pragma once

#include "app/Models/MovieInfoJson.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

// Reading rules shared by the film and series information models, run against one good stored
// object: every member read back, required ones rejected when missing, null or of another JSON
// type, optional ones absent when missing or null, unknown members ignored.
namespace movieinfotests {

template <typename Model>
Model read(const nlohmann::json& json) {
    Model model;
    from_json(json, model);
    return model;
}

template <typename Model>
void expectReadFails(const nlohmann::json& json, const std::string& why) {
    SCOPED_TRACE(why);
    EXPECT_THROW(read<Model>(json), MovieInfoJson::DecodingError) << json.dump();
}

inline std::set<std::string> memberNames(const nlohmann::json& object) {
    std::set<std::string> names;
    for (const auto& [name, value] : object.items()) {
        names.insert(name);
    }
    return names;
}

// `good` must hold every member, optional ones included.
template <typename Model>
void checkMemberRules(const nlohmann::json& good, const std::vector<std::string>& required,
                      const std::vector<std::string>& optional) {
    std::set<std::string> all(required.begin(), required.end());
    all.insert(optional.begin(), optional.end());
    ASSERT_EQ(memberNames(good), all);
    ASSERT_EQ(nlohmann::json(read<Model>(good)), good);

    for (const auto& name : required) {
        auto missing = good;
        missing.erase(name);
        expectReadFails<Model>(missing, name + " missing");
        auto null = good;
        null[name] = nullptr;
        expectReadFails<Model>(null, name + " null");
    }
    for (const auto& name : optional) {
        auto missing = good;
        missing.erase(name);
        EXPECT_EQ(nlohmann::json(read<Model>(missing)), missing) << name << " missing";
        auto null = good;
        null[name] = nullptr;
        EXPECT_EQ(nlohmann::json(read<Model>(null)), missing) << name << " null";
    }
    // No member of these models is a bare object or a boolean.
    for (const auto& name : all) {
        for (const auto& other : {nlohmann::json::object(), nlohmann::json(true)}) {
            auto wrong = good;
            wrong[name] = other;
            expectReadFails<Model>(wrong, name + " as " + other.dump());
        }
    }

    auto extra = good;
    extra["addedLater"] = {{"nested", 1}};
    EXPECT_EQ(nlohmann::json(read<Model>(extra)), good);

    for (const auto& notObject : {nlohmann::json::array(), nlohmann::json("text"), nlohmann::json(nullptr)}) {
        expectReadFails<Model>(notObject, "not an object: " + notObject.dump());
    }
}

} // namespace movieinfotests
