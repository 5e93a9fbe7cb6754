#pragma once

#include "MeasRecord.h"
#include "WindowNumbers.h"

#include <cstdint>
#include <memory>

class WindowSettings;

// How the graphic and numeric windows of the running program zoom and whether they follow new
// measurements. The measurement form (online, offline) zooms in by moving the range start to the
// earlier cursor and zooms out by lowering the start; its Zoom In compares the cursors with the
// window's last measurement. The cursor-interval form (calibration, presentation) sets both ends
// to the cursors, widens both ends, and compares the two cursors.
//
// A program chooses its form once at start-up, before it opens a window:
//     InstallWindowRangeForm(std::make_unique<CursorIntervalRangeForm>());
class WindowRangeForm {
public:
    virtual ~WindowRangeForm() = default;

    // Whether Zoom In acts with these cursor records; lastShown is the graph's last plotted
    // number or the table's last row number.
    virtual bool ZoomInActs(WindowKind kind, const MeasRecord& anchor, const MeasRecord& moving,
                            std::int32_t lastShown) const;
    // Whether Zoom In is enabled while the Cursor Values window is open.
    virtual bool ZoomInEnabled(WindowKind kind, const MeasRecord& anchor, const MeasRecord& moving,
                               std::int32_t lastShown) const;
    virtual void ZoomIn(WindowSettings& settings, const MeasRecord& anchor, const MeasRecord& moving) const;
    virtual void ZoomOut(WindowSettings& settings) const;
    // Whether a window whose last shown number is lastShown follows the newest stored measurement
    // (shifts its cursors and moves its range end).
    virtual bool FollowsNewest(std::int32_t lastShown, std::int32_t lastStored) const;
};

class CursorIntervalRangeForm : public WindowRangeForm {
public:
    // The graph needs the cursors at least 3 measurements apart, the table on two rows.
    bool ZoomInActs(WindowKind kind, const MeasRecord& anchor, const MeasRecord& moving,
                    std::int32_t lastShown) const override;
    bool ZoomInEnabled(WindowKind kind, const MeasRecord& anchor, const MeasRecord& moving,
                       std::int32_t lastShown) const override;
    void ZoomIn(WindowSettings& settings, const MeasRecord& anchor, const MeasRecord& moving) const override;
    void ZoomOut(WindowSettings& settings) const override;
    // Only a window that shows the measurement before the newest follows it.
    bool FollowsNewest(std::int32_t lastShown, std::int32_t lastStored) const override;
};

// The form of the running program; the measurement form until a program installs another.
const WindowRangeForm& GetWindowRangeForm();
void InstallWindowRangeForm(std::unique_ptr<WindowRangeForm> form);
