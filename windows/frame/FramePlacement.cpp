/*
 * Ties each frame's lifetime to one window ID from the shared pool: taken in the constructor,
 * given back in the destructor, moved to the front on activation and read back as the z-order
 * index.
 */
#include "FramePlacement.h"

#include "COException.h"
#include "WindowIdPool.h"
#include "WindowLayoutStore.h"
#include "WindowStringIds.h"

namespace {

int TakeWindowId() {
    const std::optional<int> id = GetWindowIdPool().Take();
    if (!id) {
        throw COException(GetWindowStringIds().unableToOpenWindow);
    }
    return *id;
}

} // namespace

FramePlacement::FramePlacement() : windowId_(TakeWindowId()) {}

FramePlacement::~FramePlacement() {
    GetWindowIdPool().Give(windowId_);
}

void FramePlacement::LoadPlacement(const WindowLayoutStore& store) {
    store.GetStoredPlacement(style_, rect_);
}

void FramePlacement::MoveToFront() {
    GetWindowIdPool().MoveToFront(windowId_);
}

int FramePlacement::GetZOrderIndex() const {
    return GetWindowIdPool().IndexOf(windowId_);
}
