#pragma once

#include "database/EntityUrn.hpp"

#include <concepts>

// A model that lock rows and recent entries can refer to.
template <typename Model>
concept EntityUrnRepresentable = requires(const Model& model) {
    { model.entityUrn() } -> std::same_as<TVKDB::EntityUrn>;
};
