#pragma once

#include "MeasRecord.h"

#include <optional>

// The open task's last stored measurement (its number and the instant it was measured at; no
// values, no events), read on the task connection; none when the task holds no measurement.
// Throws CDBException.
std::optional<MeasRecord> ReadLastMeasurement();
