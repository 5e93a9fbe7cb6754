/*
 * Manages the window numbers of each kind as a packed list of used numbers, in no sorted order and
 * ended by the first free entry; GetWindowNumberTable keeps one process-wide table per kind.
 */
#include "WindowNumbers.h"

#include <algorithm>

std::optional<int> WindowNumberTable::Take() {
    const auto end = std::find(numbers_.begin(), numbers_.end(), Free);
    if (end == numbers_.end()) {
        return std::nullopt;
    }
    // Counts up from 1 past every used number, so with 1 and 3 in use it yields 2, then 4; the
    // number goes into the first free entry.
    int number = 1;
    while (std::find(numbers_.begin(), end, number) != end) {
        ++number;
    }
    *end = number;
    return number;
}

void WindowNumberTable::Give(int number) {
    const auto end = std::find(numbers_.begin(), numbers_.end(), Free);
    const auto found = std::find(numbers_.begin(), end, number);
    if (found != end) {
        // Shifting the later entries down keeps the list packed, and a number not in use changes
        // nothing.
        std::move(found + 1, numbers_.end(), found);
        numbers_.back() = Free;
    }
}

bool WindowNumberTable::InUse(int number) const {
    const auto end = std::find(numbers_.begin(), numbers_.end(), Free);
    return std::find(numbers_.begin(), end, number) != end;
}

void WindowNumberTable::MoveToFront(int number) {
    const auto found = std::find(numbers_.begin(), numbers_.end(), number);
    if (found != numbers_.end()) {
        std::rotate(numbers_.begin(), found, found + 1);
    }
}

int WindowNumberTable::IndexOf(int number) const {
    const auto found = std::find(numbers_.begin(), numbers_.end(), number);
    return found == numbers_.end() ? Capacity : static_cast<int>(found - numbers_.begin());
}

WindowNumberTable& GetWindowNumberTable(WindowKind kind) {
    static std::array<WindowNumberTable, 2> tables;
    return tables[kind == WindowKind::Graphic ? 1 : 0];
}
