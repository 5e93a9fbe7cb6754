/*
 * Decides when Zoom In and Zoom Out act on a graphic or numeric window and whether a window keeps
 * up with newly stored measurements. The base form is the measurement form. It measures Zoom In
 * from the anchor cursor, or from the moving cursor, to the window's last shown number, and it
 * lets every window follow the newest measurement. The cursor-interval form measures only the
 * distance between the two cursors and follows only when the window shows the measurement just
 * before the newest. Each zoom method leaves the range arithmetic to WindowSettings. The running
 * program's form sits in one function-local static: it is created as the base form on first use
 * and replaced whole by InstallWindowRangeForm.
 */
#include "WindowRangeForm.h"

#include "WindowSettings.h"

#include <cstdlib>

namespace {

// The graph needs at least this distance between the anchor and the other end to zoom.
constexpr std::int64_t SmallestGraphZoom = 3;

// The static is built on the first call, so GetWindowRangeForm returns the measurement form until
// something is installed. Returning a reference lets InstallWindowRangeForm replace the pointer in
// place.
std::unique_ptr<WindowRangeForm>& InstalledForm() {
    static std::unique_ptr<WindowRangeForm> form = std::make_unique<WindowRangeForm>();
    return form;
}

// Both values are widened to 64 bits before the subtraction, so even INT32_MAX minus INT32_MIN has
// no overflow before the absolute value is taken.
std::int64_t Distance(std::int32_t a, std::int32_t b) {
    return std::llabs(static_cast<std::int64_t>(a) - b);
}

} // namespace

bool WindowRangeForm::ZoomInActs(WindowKind kind, const MeasRecord& anchor, const MeasRecord& moving,
                                 std::int32_t lastShown) const {
    // Without an anchor number there is no range start to zoom to, so both window kinds refuse.
    if (!anchor.HasNumber()) {
        return false;
    }
    if (kind == WindowKind::Graphic) {
        // The graph compares only the anchor with lastShown, and only forward: anchor 10 with
        // lastShown 13 gives 3 and acts; anchor 11 gives 2, and an anchor past lastShown gives a
        // negative value, so neither acts.
        return static_cast<std::int64_t>(lastShown) - anchor.GetNumber() >= SmallestGraphZoom;
    }
    // The table acts unless the moving cursor sits on the last shown row.
    return moving.GetNumber() != lastShown;
}

bool WindowRangeForm::ZoomInEnabled(WindowKind kind, const MeasRecord& anchor, const MeasRecord& moving,
                                    std::int32_t lastShown) const {
    if (kind == WindowKind::Graphic) {
        // Enabling the graph checks the moving cursor against lastShown in either direction:
        // moving 20 with lastShown 17 gives 3 and is enabled.
        return anchor.HasNumber() && Distance(lastShown, moving.GetNumber()) >= SmallestGraphZoom;
    }
    return ZoomInActs(kind, anchor, moving, lastShown);
}

void WindowRangeForm::ZoomIn(WindowSettings& settings, const MeasRecord& anchor,
                             const MeasRecord& moving) const {
    settings.ZoomToCursors(anchor, moving);
}

void WindowRangeForm::ZoomOut(WindowSettings& settings) const {
    settings.ZoomOut();
}

// In the measurement form every window follows the newest stored measurement, wherever its range
// lies.
bool WindowRangeForm::FollowsNewest(std::int32_t, std::int32_t) const {
    return true;
}

bool CursorIntervalRangeForm::ZoomInActs(WindowKind kind, const MeasRecord& anchor, const MeasRecord& moving,
                                         std::int32_t) const {
    if (!anchor.HasNumber()) {
        return false;
    }
    // The cursors' order does not matter here; only their absolute distance counts.
    const std::int64_t distance = Distance(anchor.GetNumber(), moving.GetNumber());
    // The graph needs cursors at least 3 apart; the table acts for any two different rows, that is
    // a distance of 1 or more.
    return kind == WindowKind::Graphic ? distance >= SmallestGraphZoom : distance != 0;
}

bool CursorIntervalRangeForm::ZoomInEnabled(WindowKind kind, const MeasRecord& anchor,
                                            const MeasRecord& moving, std::int32_t lastShown) const {
    // Enabled exactly when the command would act; lastShown plays no part in this form.
    return ZoomInActs(kind, anchor, moving, lastShown);
}

void CursorIntervalRangeForm::ZoomIn(WindowSettings& settings, const MeasRecord& anchor,
                                     const MeasRecord& moving) const {
    settings.ZoomToCursorInterval(anchor, moving);
}

void CursorIntervalRangeForm::ZoomOut(WindowSettings& settings) const {
    settings.ZoomOutAroundCentre();
}

bool CursorIntervalRangeForm::FollowsNewest(std::int32_t lastShown, std::int32_t lastStored) const {
    // The sum is taken in 64 bits so that INT32_MAX + 1 cannot overflow. With lastStored 100, a
    // lastShown of 99 gives 100 >= 100 and follows; 98 gives 99 and does not.
    return static_cast<std::int64_t>(lastShown) + 1 >= lastStored;
}

const WindowRangeForm& GetWindowRangeForm() {
    // Never null, because installing a null form puts a new measurement form in its place.
    return *InstalledForm();
}

void InstallWindowRangeForm(std::unique_ptr<WindowRangeForm> form) {
    // Assigning destroys the previous form, so references obtained earlier from GetWindowRangeForm
    // refer to a destroyed object afterwards.
    InstalledForm() = form ? std::move(form) : std::make_unique<WindowRangeForm>();
}
