/*
 * Gives each window the lowest free number of its kind when it is built, throwing COException with
 * the unable-to-open string when none is free, and returns the number to its kind's table when it
 * is destroyed.
 */
#include "WindowDefinition.h"

#include "COException.h"
#include "WindowStringIds.h"

namespace {

int TakeNumber(WindowKind kind) {
    const std::optional<int> number = GetWindowNumberTable(kind).Take();
    if (!number) {
        throw COException(GetWindowStringIds().unableToOpenWindow);
    }
    return *number;
}

} // namespace

WindowDefinition::WindowDefinition(WindowKind kind) : kind_(kind), number_(TakeNumber(kind)) {}

WindowDefinition::~WindowDefinition() {
    GetWindowNumberTable(kind_).Give(number_);
}

std::string WindowDefinition::GetCaption() const {
    return (kind_ == WindowKind::Graphic ? "Graphic Window " : "Numeric Window ") + std::to_string(number_);
}
