#pragma once

#include "MeasurementFrame.h"

// The frame of the fixed-size windows (Cursor Values, Alarm Status, Measurement Status): an MDI
// child with caption, system menu and minimize box but no sizing border and no maximize box,
// whose client area is the size of its view's form. A restored frame takes its stored position
// (not its size) and is shown minimized when it was stored so. Like every window of the MDI area
// it is shown maximized while another window of the area is.
class FixedFrame : public MeasurementFrame {
public:
    // How a frame stores itself while it is maximized (as the Alarm Status and Measurement Status
    // frames do) or minimized (as the Cursor Values frame does, with its normal rectangle).
    enum class Storing { CurrentRect, NormalRectWhenMinimized };

    explicit FixedFrame(Storing storing = Storing::CurrentRect);

    // Places the frame as stored while restoring and sizes it to its form; a new frame lies inside
    // the MDI area.
    void OnFrameCreated() override;
    void SizeFrameToForm();
    // Makes the frame larger when its form's texts no longer fit it, keeping it inside the area.
    void GrowToForm();
    void StoreFramePlacement(WindowLayoutStore& store) const override;

private:
    Storing storing_;
};
