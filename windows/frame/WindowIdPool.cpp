#include "WindowIdPool.h"

#include <algorithm>

std::optional<int> WindowIdPool::Take() {
    const auto end = std::find(ids_.begin(), ids_.end(), Free);
    if (end == ids_.end()) {
        return std::nullopt;
    }
    int id = 1;
    while (std::find(ids_.begin(), end, id) != end) {
        ++id;
    }
    *end = id;
    return id;
}

void WindowIdPool::MoveToFront(int id) {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found != ids_.end()) {
        std::rotate(ids_.begin(), found, found + 1);
    }
}

int WindowIdPool::IndexOf(int id) const {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? NotFound : static_cast<int>(found - ids_.begin());
}

void WindowIdPool::Release(int id) {
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    if (found != ids_.end()) {
        std::rotate(found, found + 1, ids_.end());
        ids_.back() = Free;
    }
}

WindowIdPool& GetWindowIdPool() {
    static WindowIdPool pool;
    return pool;
}
