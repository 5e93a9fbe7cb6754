#pragma once

#include "ChildFrame.h"
#include "FramePlacement.h"

// The frame of the fixed-size windows (Cursor Values, Alarm Status, Measurement Status): an MDI
// child with caption, system menu and minimize box but no sizing border and no maximize box,
// whose client area is the size of its view's form. It is stored with the task's windows.
class FixedFrame : public ChildFrame, public FramePlacement {
public:
    FixedFrame();

    // Sizes the frame to its form; a restored window takes its stored place and minimized state.
    void OnFrameCreated() override;
    void SizeFrameToForm();
    // Its place in the activation order, minimized or not, and its rectangle.
    void StoreFramePlacement(WindowLayoutStore& store) const override;
};
