#pragma once

#include "backend/JsonCodingFwd.hpp"

#include <concepts>

// A model built from one record of the backend (`Dto`, which encodes and decodes itself). No model
// is ever turned back into a backend record, so only this direction is asked for.
template <typename Model>
concept DtoConvertible = requires(const typename Model::Dto& record, const TVKAPI::JsonObjectReader& reader,
                                  TVKAPI::JsonObjectWriter& writer) {
    { Model::fromDto(record) } -> std::same_as<Model>;
    { Model::Dto::decode(reader) } -> std::same_as<typename Model::Dto>;
    record.encode(writer);
};
