#pragma once

#include "platform/sql/Record.hpp"

#include <concepts>

// A model stored as one database record (`Dao`): built from it and turned back into it.
template <typename Model>
concept DaoConvertible = platform::sql::Record<typename Model::Dao> &&
    requires(const Model& model, const typename Model::Dao& record) {
    { Model::fromDao(record) } -> std::same_as<Model>;
    { model.toDao() } -> std::same_as<typename Model::Dao>;
};
