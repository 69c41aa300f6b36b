#pragma once

#include "app/Models/Credits.hpp"

#include <QVariantList>

// The person cards of a credits list: the cast first, then the crew, each in the backend's order, as
// {firstLine, secondLine, imageUrl} (the portrait's address text, empty when absent).
class CreditsItems {
public:
    static QVariantList of(const Credits& credits);
};
