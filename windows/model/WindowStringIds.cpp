/*
 * Holds the running program's window text ids in one static that SetWindowStringIds replaces
 * whole.
 */
#include "WindowStringIds.h"

namespace {

WindowStringIds& Ids() {
    static WindowStringIds ids;
    return ids;
}

} // namespace

void SetWindowStringIds(const WindowStringIds& ids) {
    Ids() = ids;
}

const WindowStringIds& GetWindowStringIds() {
    return Ids();
}
