#pragma once

#include "platform/http/HttpError.hpp"

#include <exception>
#include <optional>
#include <type_traits>

namespace platform::http {

// The first error of type E in a failure and in the failures it carries (an HttpError's retry error
// first, then its underlying failure), as a copy; absent when there is none.
template <class E>
std::optional<E> findError(const std::exception_ptr& failure) {
    if (!failure) {
        return std::nullopt;
    }
    if constexpr (std::is_base_of_v<E, HttpError>) {
        try {
            std::rethrow_exception(failure);
        } catch (const E& error) {
            return error;
        } catch (...) {
        }
    } else {
        try {
            std::rethrow_exception(failure);
        } catch (const E& error) {
            return error;
        } catch (const HttpError& error) {
            if (auto found = findError<E>(error.retryError())) {
                return found;
            }
            return findError<E>(error.underlying());
        } catch (...) {
        }
    }
    return std::nullopt;
}

template <class E>
std::optional<E> findError(const HttpError& failure) {
    return findError<E>(std::make_exception_ptr(failure));
}

} // namespace platform::http
