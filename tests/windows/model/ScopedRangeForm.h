#pragma once

#include "WindowRangeForm.h"

#include <memory>

// The windows zoom and follow new data as in the calibration and presentation programs while the
// object lives.
struct ScopedCursorIntervalForm {
    ScopedCursorIntervalForm() { InstallWindowRangeForm(std::make_unique<CursorIntervalRangeForm>()); }
    ~ScopedCursorIntervalForm() { InstallWindowRangeForm(nullptr); }
    ScopedCursorIntervalForm(const ScopedCursorIntervalForm&) = delete;
    ScopedCursorIntervalForm& operator=(const ScopedCursorIntervalForm&) = delete;
};
