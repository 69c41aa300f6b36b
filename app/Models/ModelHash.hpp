#pragma once

#include <QHashFunctions>
#include <cstddef>
#include <optional>
#include <type_traits>

// Feeds the fields of a model into one hash, in field order. An optional adds whether it is
// present and then its value, so that an absent value and a present default value differ.
class ModelHash {
public:
    explicit ModelHash(std::size_t seed = 0) noexcept
        : m_value(seed) {}

    template <typename T>
    ModelHash& add(const T& value) {
        if constexpr (std::is_enum_v<T>) {
            combine(qHash(static_cast<std::underlying_type_t<T>>(value)));
        } else if constexpr (std::is_floating_point_v<T>) {
            // 0 and -0 are equal, so they must hash alike.
            combine(qHash(value == 0 ? T{0} : value));
        } else {
            combine(qHash(value));
        }
        return *this;
    }

    template <typename T>
    ModelHash& add(const std::optional<T>& value) {
        add(value.has_value());
        if (value) {
            add(*value);
        }
        return *this;
    }

    // For values that hash themselves (std::hash).
    ModelHash& addHash(std::size_t hash) {
        combine(hash);
        return *this;
    }

    std::size_t value() const noexcept { return m_value; }

private:
    void combine(std::size_t hash) noexcept {
        m_value ^= hash + 0x9e3779b97f4a7c15ULL + (m_value << 6) + (m_value >> 2);
    }

    std::size_t m_value;
};
