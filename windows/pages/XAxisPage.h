#pragma once

#include "PropertyPage.h"
#include "RadioGroup.h"
#include "RollingAverageGroup.h"

class CIntEdit;
class CIntervalEdit;
class WindowSettings;

// The "Interval" page of the graphic and numeric windows: the x range by time or by number of
// measurements, and the rolling average (in minutes in time mode, in measurements in number
// mode). Only the mode that is checked is validated and written.
class COXAxisPage : public PropertyPage {
public:
    enum Control {
        TimeRadio = 1074,
        NumberRadio = 1089,
        TimeInterval = 1092,
        TimeIntervalSpin = 1093,
        NumberInterval = 1091,
        NumberIntervalSpin = 1022,
        RollingTime = 1072,
        RollingTimeSpin = 1085,
    };
    // Bounds of the intervals, seconds.
    static constexpr std::int64_t MinTimeSpan = 60;
    static constexpr std::int64_t MaxTimeSpan = 30 * 86400;
    static constexpr std::int64_t MaxRollingTime = 86400;

    COXAxisPage();

    void SetPageSettings(WindowSettings& settings) { settings_ = &settings; }
    // 0: the rolling time edit is shown, 1: the rolling number edit; -1 before the first update.
    int RollingMode() const { return rolling_.Mode(); }

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    void UpdateIntervalMode();

    WindowSettings* settings_ = nullptr;
    CIntervalEdit* timeInterval_ = nullptr;
    CIntEdit* numberInterval_ = nullptr;
    RollingAverageGroup rolling_{RollingTime, RollingTimeSpin, MaxRollingTime};
    RadioGroup mode_;
};
