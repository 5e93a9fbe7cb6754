#pragma once

#include "MonitorSetup.h"

// The set-up of the connected monitor as the monitor model holds it. The data layer reads gas
// names, molecular weights, optical filters and alarm limits from it; the monitor connection
// points it at its model when it is made. Until then an empty set-up is read.
void SetMonitorSetupSource(const MonitorSetup* setup);
const MonitorSetup& GetMonitorSetup();
