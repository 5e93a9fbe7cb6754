/*
 * Holds a pointer to the monitor model's setup. Until one is set, or after nullptr is set,
 * GetMonitorSetup returns a default-constructed static setup.
 */
#include "MonitorSetupSource.h"

namespace {

const MonitorSetup*& Source() {
    static const MonitorSetup* source = nullptr;
    return source;
}

} // namespace

void SetMonitorSetupSource(const MonitorSetup* setup) {
    Source() = setup;
}

const MonitorSetup& GetMonitorSetup() {
    static const MonitorSetup empty;
    const MonitorSetup* source = Source();
    return source ? *source : empty;
}
