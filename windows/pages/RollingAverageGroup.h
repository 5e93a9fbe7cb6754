#pragma once

#include <cstdint>

class CIntEdit;
class CIntervalEdit;
class ControlMap;
class DataExchange;
class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;
class WindowSettings;

// The "Rolling Average" group of an Interval page: check box 1024, a count edit (1071, shown in
// number mode, "measurements") and a "DD:HH:MM" edit (shown in time mode) at the same place, and
// label 1087 beside them. Switching the mode carries the value over: n measurements become n
// minutes and back. The pages differ in the id of the "DD:HH:MM" edit and its upper bound.
class RollingAverageGroup {
public:
    enum Control {
        Averaging = 1024,
        RollingNumber = 1071,
        RollingNumberSpin = 1084,
        RollingLabel = 1087,
    };
    static constexpr std::int64_t MinRollingTime = 60;
    static constexpr int MaxRollingNumber = 5000;

    RollingAverageGroup(int timeEditId, int timeSpinId, std::int64_t maxTimeSeconds);

    // Builds the group on the page and binds the check box and the label.
    QGroupBox* Create(QWidget& page, ControlMap& controls);
    // Binds both edits to their controls and spins; the count takes 1 to 5000.
    void Subclass(ControlMap& controls);

    // Saving direction: the edit of the mode must hold a valid value, else its message and the
    // exchange fails.
    void Validate(DataExchange& dx, bool timeMode) const;
    // The check box with the settings' averaging flag, in both directions.
    void ExchangeAveraging(DataExchange& dx, WindowSettings& settings) const;
    // Saving: the averaging length from the edit of the mode (minutes in time mode). Loading: the
    // count edit shows the length, the time edit as many minutes.
    void ExchangeLength(DataExchange& dx, WindowSettings& settings, bool timeMode) const;
    // Shows the edit of the mode; when the mode changed, it takes the other edit's value and the
    // label names its unit.
    void UpdateMode(const ControlMap& controls, bool timeMode);

    // 0: the time edit is shown, 1: the count edit; -1 before the first update.
    int Mode() const { return mode_; }
    CIntEdit* CountEdit() const { return number_; }

private:
    int timeEditId_;
    int timeSpinId_;
    std::int64_t maxTimeSeconds_;
    CIntEdit* number_ = nullptr;
    CIntervalEdit* time_ = nullptr;
    QCheckBox* averaging_ = nullptr;
    QLabel* label_ = nullptr;
    int mode_ = -1;
};
