#pragma once

#include "ChildFrame.h"
#include "FramePlacement.h"

#include <QRect>

// The frame of a measurement window: an MDI child that is placed from the stored layout when the
// layout store restores it, moves its window ID to the front when it is activated, and stores its
// placement (a maximized or minimized frame with its normal rectangle). The graphic and numeric
// windows' frames take the stored size too; the fixed-size frames only the position.
class MeasurementFrame : public ChildFrame, public FramePlacement {
public:
    MeasurementFrame();

    void OnFrameCreated() override;
    void StoreFramePlacement(WindowLayoutStore& store) const override;

    // The rectangle of the frame when it is neither maximized nor minimized.
    QRect NormalRect() const;

protected:
    // While the layout store restores: takes the stored placement and moves the frame to its
    // place, with its size when withSize is set. Returns whether a placement was taken.
    bool TakeStoredPlacement(bool withSize);
    // Shows the frame minimized, or maximized when allowed, as its stored style says.
    void ApplyStoredShowState(bool maximizeAllowed);
    // Moves the frame (and makes a resizable one smaller where it must) so that it lies wholly
    // inside the visible MDI area.
    void KeepInsideArea();

    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RememberNormalRect();
    QRect normalRect_;
};
