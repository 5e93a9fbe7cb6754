#pragma once

#include "MeasurementFrame.h"

// The frame of a graphic window.
class CGraphFrame : public MeasurementFrame {
public:
    CGraphFrame();
};
