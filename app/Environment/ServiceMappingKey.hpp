#pragma once

#include "app/Environment/DefaultServices.hpp"

// The environment value "serviceMapping": the endpoint table.
struct ServiceMappingKey {
    using Value = std::shared_ptr<const TVKAPI::ServiceMapping>;
    static Value defaultValue(const DefaultServices& defaults) { return defaults.serviceMapping(); }
};
