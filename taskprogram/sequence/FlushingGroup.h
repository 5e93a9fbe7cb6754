#pragma once

#include "RadioGroup.h"

class CFloatEdit;
class CIntEdit;
class ControlMap;
class DataExchange;
class QGroupBox;
class QLabel;
class QWidget;

// The "Flushing" group of a sampling page: automatic or fixed-time flushing, the sampling tube's
// length in the current length unit, and the chamber (2-60 s) and tube (0 or 3-120 s) flushing
// times. Both programs' sampling pages show it.
class FlushingGroup {
public:
    enum Control {
        Group = 1111,
        AutoRadio = 1026,
        FixedRadio = 1029,
        TubeLengthEdit = 1027,
        TubeLengthSpin = 1028,
        LengthUnitText = 1113,
        ChamberEdit = 1030,
        ChamberSpin = 1033,
        TubeEdit = 1031,
        TubeSpin = 1032,
    };

    struct Values {
        float tubeLength = 0.0f;
        int chamberTime = 0;
        int tubeTime = 0;
        bool fixedTime = false;
    };

    // Builds the group on the page and binds its controls; tubeMessageId is the program's message
    // of a tube flushing time out of range.
    QGroupBox* Create(QWidget* page, ControlMap& controls, int tubeMessageId);
    // Attaches the spin edits, sets the ranges and shows the length unit.
    void Init(ControlMap& controls);

    // Saving direction: each value checked; a bad one fails the exchange on its edit.
    void Validate(DataExchange& dx);
    Values Get() const;
    void Set(const Values& values);

    CFloatEdit* TubeLength() const { return tubeLength_; }
    // The name of the current length unit beside the tube length.
    void ShowLengthUnit();

private:
    CFloatEdit* tubeLength_ = nullptr;
    CIntEdit* chamber_ = nullptr;
    CIntEdit* tube_ = nullptr;
    QLabel* lengthUnit_ = nullptr;
    RadioGroup mode_;
};
