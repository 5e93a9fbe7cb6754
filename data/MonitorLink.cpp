/*
 * Keeps the installed monitor link in a function-local static pointer, which is null until
 * SetMonitorLink is called.
 */
#include "MonitorLink.h"

namespace {

MonitorLink*& Link() {
    static MonitorLink* link = nullptr;
    return link;
}

} // namespace

void SetMonitorLink(MonitorLink* link) {
    Link() = link;
}

MonitorLink* GetMonitorLink() {
    return Link();
}
