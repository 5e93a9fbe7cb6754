#pragma once

#include "ChildFrame.h"

// The frame of the fixed-size windows (Cursor Values, Alarm Status, Measurement Status): an MDI
// child with caption, system menu and minimize box but no sizing border and no maximize box,
// whose client area is the size of its view's form.
class FixedFrame : public ChildFrame {
public:
    // Sizes the frame to its form.
    void OnFrameCreated() override;
    void SizeFrameToForm();
};
