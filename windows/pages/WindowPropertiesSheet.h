#pragma once

#include "PropertySheet.h"
#include "SheetPageMemory.h"
#include "WindowSettings.h"

class COXAxisRangePage;

// Writes what the window property pages edit (the x range, the averaging, the scaling of both
// axes and the curves) from the edited copy into the window's settings; the rest of the window's
// settings (its data range and cursors, which move while the sheet is open) stays.
void CommitPageSettings(const WindowSettings& edited, WindowSettings& settings);
// Writes the range ends (first and last number and time) from the edited copy.
void CommitRangeEnds(const WindowSettings& edited, WindowSettings& settings);

// What the graphic and numeric windows' properties sheets share: the pages edit a copy of the
// window's settings, which OK writes back (Cancel leaves the window's settings as they were, also
// after pages were left); the sheet opens on the page it was last closed on while the task stays
// open; it shows no Apply button, and Help (F1) opens the manual.
class WindowPropertiesSheet : public PropertySheet {
public:
    WindowPropertiesSheet(const QString& caption, QWidget* parent, WindowSettings& settings,
                          SheetPageMemory::Sheet memory);

    // The copy the pages edit.
    WindowSettings& EditedSettings() { return edited_; }

    void done(int result) override;

    // Adds the calibration or presentation "Interval" page on the edited copy; OK then also
    // writes the range ends that the page sets, once the page was opened.
    void AddRangePage(COXAxisRangePage& page);

protected:
    void OnInitDialog() override;
    void OnDestroyWindow() override;
    void OnHelp() override;

private:
    WindowSettings& settings_;
    WindowSettings edited_;
    SheetPageMemory::Sheet memory_;
    const COXAxisRangePage* rangePage_ = nullptr;
};
