#pragma once

#include "DateTimeEdit.h"
#include "PropertyPage.h"
#include "RadioGroup.h"
#include "RollingAverageGroup.h"
#include "TaskSequenceSpans.h"

#include <memory>
#include <vector>

class CIntEdit;
class QComboBox;
class WindowSettings;

// The "Interval" page of the calibration and presentation programs: the window's range as
// absolute ends, From and To as date and time or as measurement numbers, optionally taken from
// one recorded sequence of the task or from all of them ("Measurement Sequence"). Both pairs are
// stored whichever mode is checked; the mode decides which one the window uses. The choices the
// programs differ in are the page's form; the presentation form adds the rolling average.
class COXAxisRangePage : public PropertyPage {
public:
    enum Control {
        FromDate = 1064,
        FromDateSpin = 1065,
        FromTime = 1011,
        FromTimeSpin = 1009,
        ToDate = 1069,
        ToDateSpin = 1067,
        ToTime = 1068,
        ToTimeSpin = 1066,
        SequenceCombo = 1070,
        FirstNumber = 1072,
        FirstNumberSpin = 1082,
        LastNumber = 1073,
        LastNumberSpin = 1083,
        TimeRadio = 1074,
        NumberRadio = 1089,
        RollingTime = 1075,
        RollingTimeSpin = 1085,
    };
    static constexpr int NumberLimit = 100000;
    // Twelve hours.
    static constexpr std::int64_t MaxRollingTime = 12 * 3600;

    struct Form {
        // Whether the page has the "Rolling Average" group.
        bool rollingAverage;
    };
    static constexpr Form CalibrationForm{false};
    static constexpr Form PresentationForm{true};

    explicit COXAxisRangePage(const Form& form);
    ~COXAxisRangePage() override;

    // The settings the page edits; set before the sheet opens.
    void SetPageSettings(WindowSettings& settings) { settings_ = &settings; }
    WindowSettings* PageSettings() const { return settings_; }
    // When set before the sheet opens, the page starts on "(All)": the whole task as range.
    void SetSelectAll(bool on) { selectAll_ = on; }

    // 0: the rolling time edit is shown, 1: the rolling count; -1 before the first update and
    // always without the rolling average.
    int RollingMode() const { return rolling_ ? rolling_->Mode() : -1; }

    // Reloads the controls from the settings on every activation after the first.
    bool OnSetActive() override;

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void DoDataExchange(DataExchange& dx) override;

private:
    bool TimeMode() const;
    void UpdateIntervalMode();
    // Fills the edits from the chosen combo entry: one sequence, or "(All)" from the start of the
    // first listed sequence to the end of the last one. A sequence that cannot be read leaves
    // the edits as they are.
    void OnSequenceSelected();
    void FillSequenceCombo();
    // The end as the edits give it; a time of the hour the clock repeats that lies at or before
    // the start in its first pass is taken in its second pass.
    std::time_t RangeEnd() const;
    // Both ends must be times the clock shows, the end after the start.
    void ValidateRange(DataExchange& dx) const;
    void SelectSequenceOfRange();

    Form form_;
    WindowSettings* settings_ = nullptr;
    DateTimeEdit from_{nullptr, nullptr};
    DateTimeEdit to_{nullptr, nullptr};
    CIntEdit* firstNumber_ = nullptr;
    CIntEdit* lastNumber_ = nullptr;
    QComboBox* sequences_ = nullptr;
    // The sequences the combo lists after "(All)", in its order.
    std::vector<SequenceSpan> listed_;
    RadioGroup mode_;
    std::unique_ptr<RollingAverageGroup> rolling_;
    bool selectAll_ = false;
    bool activated_ = false;
};
