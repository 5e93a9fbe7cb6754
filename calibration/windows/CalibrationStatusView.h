#pragma once

#include "FixedFrame.h"
#include "FormView.h"
#include "Subject.h"

#include <array>
#include <functional>
#include <string>

struct CalibrationValues;

// The texts of the calibration status window: which calibration values the working set holds.
struct CalibrationStatusTexts {
    std::string connection; // the monitor connection's state
    std::string zeroPoint;  // the filters with an offset factor
    std::string humidity;   // "Span" with W's span factor, " Interference" with a humidity factor
    std::string span;       // the gas filters with span factor 1
    std::string secondSpan; // built as the span field
    std::string cross;      // the gas filters with a cross factor for another filter
};

// The fields of the window from the working calibration values and the connection's state text.
CalibrationStatusTexts FillCalibrationStatus(const CalibrationValues& values,
                                             const std::string& connectionState);

// What the calibration status window reads: the subject that tells of the connection's changes,
// its state text and the working calibration values.
struct CalibrationStatusLinks {
    Subject* connection = nullptr;
    std::function<std::string()> statusText;
    std::function<const CalibrationValues&()> values;
};

// The calibration status window's frame.
class CCalibrationStatusFrm : public FixedFrame {};

// The calibration program's status window: the monitor connection's state and, per kind of
// calibration value, the filters for which the working set holds one ("(none)" for none). It
// refreshes when it is made, on every view update and on every notification of the connection.
class CCalibrationStatusView : public FormView, public Observer {
public:
    static constexpr int StateText = 1108;
    static constexpr int ZeroPointText = 1153;
    static constexpr int HumidityText = 1154;
    static constexpr int SpanText = 1155;
    static constexpr int SecondSpanText = 1156;
    static constexpr int CrossText = 1157;

    explicit CCalibrationStatusView(CalibrationStatusLinks links);
    ~CCalibrationStatusView() override;

    void OnUpdate(View* sender, int hint, void* object) override;
    void Update(Subject* subject) override;
    void RefreshStatus();

private:
    CalibrationStatusLinks links_;
};
