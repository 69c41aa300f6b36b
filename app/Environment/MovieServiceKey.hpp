#pragma once

#include "app/Environment/DefaultServices.hpp"

// The environment value "movieService": film and series information.
struct MovieServiceKey {
    using Value = std::shared_ptr<const TVKAPI::MovieService>;
    static Value defaultValue(const DefaultServices& defaults) { return defaults.movieService(); }
};
