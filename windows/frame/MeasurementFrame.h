#pragma once

#include "ChildFrame.h"
#include "FramePlacement.h"

#include <QRect>

// The frame of a graphic or numeric window: an MDI child that is placed from the stored layout
// when the layout store restores it, moves its window ID to the front when it is activated, and
// stores its placement (a maximized or minimized frame with its normal rectangle).
class MeasurementFrame : public ChildFrame, public FramePlacement {
public:
    MeasurementFrame();

    void OnFrameCreated() override;
    void StoreFramePlacement(WindowLayoutStore& store) const override;

    // The rectangle of the frame when it is neither maximized nor minimized.
    QRect NormalRect() const;

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void RememberNormalRect();
    QRect normalRect_;
};
