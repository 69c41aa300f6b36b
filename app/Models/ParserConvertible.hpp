#pragma once

#include <concepts>

// A model built from one record of the playlist parser (`ParserType`).
template <typename Model>
concept ParserConvertible = requires(const typename Model::ParserType& record) {
    { Model::fromParser(record) } -> std::same_as<Model>;
};
