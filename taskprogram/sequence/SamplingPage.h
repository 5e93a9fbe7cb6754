#pragma once

#include "FlushingGroup.h"
#include "PropertyPage.h"
#include "RadioGroup.h"

#include <vector>

class CFloatEdit;
class CIntEdit;
class CIntervalEdit;
class QCheckBox;
class QLabel;
class SequenceSettings;

// "Sampling": continuous or interval sampling, the monitor's display average, flushing (auto or
// fixed times), the current air pressure and the compensations. While the monitor measures only
// the air pressure can be changed; a read-only page changes nothing.
class CSamplingPage : public PropertyPage {
public:
    enum Control {
        ContinuousRadio = 1018,
        IntervalRadio = 1019,
        IntervalEdit = 1020,
        IntervalSpin = 1092,
        DisplayAverageCheck = 1146,
        DisplayAverageEdit = 1024,
        DisplayAverageSpin = 1093,
        AutoFlushRadio = FlushingGroup::AutoRadio,
        FixedFlushRadio = FlushingGroup::FixedRadio,
        TubeLengthEdit = FlushingGroup::TubeLengthEdit,
        TubeLengthSpin = FlushingGroup::TubeLengthSpin,
        LengthUnitText = FlushingGroup::LengthUnitText,
        ChamberEdit = FlushingGroup::ChamberEdit,
        ChamberSpin = FlushingGroup::ChamberSpin,
        TubeEdit = FlushingGroup::TubeEdit,
        TubeSpin = FlushingGroup::TubeSpin,
        AirPressureEdit = 1037,
        AirPressureSpin = 1040,
        PressureUnitText = 1135,
        WaterCheck = 1008,
        CrossCheck = 1009,
    };

    // Where a program's form of the page differs from the online one: the ids of the display
    // average check box and of the pressure unit label, a tube-length edit that takes only digits
    // as typed, and the order in which Tab visits the controls (by id; empty: as built).
    struct Form {
        int displayAverageCheck = DisplayAverageCheck;
        int pressureUnitText = PressureUnitText;
        bool digitsOnlyTubeLength = false;
        std::vector<int> tabOrder;
    };

    CSamplingPage(SequenceSettings& settings, bool readOnly);

    // Before the page is first shown.
    void SetForm(Form form) { form_ = std::move(form); }

    bool OnSetActive() override;
    // A read-only page takes nothing back, so its values are not checked when it is left.
    bool OnKillActive() override;

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;
    // Shows the current units first: the Units dialog may have changed them while the page was
    // open (the offline program's sheet offers it).
    void paintEvent(QPaintEvent* event) override;

private:
    // The air pressure's range and unit name and the tube length's unit name, in the current
    // units.
    void ShowUnits();

    SequenceSettings& settings_;
    bool readOnly_;
    Form form_;
    CIntEdit* interval_ = nullptr;
    CIntervalEdit* displayAverage_ = nullptr;
    CFloatEdit* airPressure_ = nullptr;
    QCheckBox* displayAveraging_ = nullptr;
    QCheckBox* water_ = nullptr;
    QCheckBox* cross_ = nullptr;
    RadioGroup sampling_;
    FlushingGroup flushing_;
};
