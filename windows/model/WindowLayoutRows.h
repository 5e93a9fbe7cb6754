#pragma once

#include "WindowSettings.h"

#include <cstdint>

class CORecOpenWindows;

// The stored form of window settings: the settings columns of an [OpenWindows] row and one
// [OpenColumns] row per curve, keyed by the window's ID.

// Copies the settings into the row's settings columns (the data range and cursor records are not
// stored).
void StoreWindowSettings(const WindowSettings& settings, CORecOpenWindows& row);
// Copies the row's settings columns into the settings; the curves are left alone, and so is the
// time range when the row holds no times. An end of the time range stored in the hour the clock
// repeats when daylight saving time ends is taken in the pass of the window's measurement of that
// end when that measurement is stored at that time, and an end before the start in its second
// pass; otherwise in its first pass.
void LoadWindowSettings(const CORecOpenWindows& row, WindowSettings& settings);

// Replaces the curves by the [OpenColumns] rows of the ID, in the table's order, each bound to the
// current sequence and to the settings. Throws CDBException.
void LoadWindowColumns(std::int32_t id, WindowSettings& settings);
// Adds one [OpenColumns] row per curve under the ID. Throws CDBException.
void SaveWindowColumns(std::int32_t id, const WindowSettings& settings);
