#pragma once

#include "FixedFrame.h"
#include "FormView.h"
#include "StoredWindow.h"

#include <functional>

class SequenceSettings;
class WindowDefinition;

// The Cursor Values window's frame.
class CCursorFrm : public FixedFrame {
public:
    CCursorFrm() : FixedFrame(Storing::NormalRectWhenMinimized) {}
};

// The Cursor Values window: for the graphic or numeric window that last had the focus (the cursor
// source), the values of its curves at the cursor measurement with that measurement's events, or,
// with the cursors on two measurements, the minimum, maximum, average and standard deviation of
// every curve between them, as the source's last load computed them. It redraws on hint 11.
class CCursorView : public FormView, public StoredWindow {
public:
    static constexpr int PositionLabel = 1128;
    static constexpr int LeftPosition = 1056;
    static constexpr int RightLabel = 1129;
    static constexpr int RightPosition = 1057;
    static constexpr int ViewSettingsButton = 1127;
    static constexpr int SamplesLabel = 1157;
    static constexpr int SampleCount = 1159;
    static constexpr int FirstHeading = 1153;
    static constexpr int MaximumHeading = 1154;
    static constexpr int AverageHeading = 1158;
    static constexpr int StdDevHeading = 1155;
    // The slope column of a program whose channel form shows it.
    static constexpr int SlopeHeading = 1156;
    static constexpr int EventLabel = 1142;
    static constexpr int EventText = 1125;
    static constexpr int RowCount = 7;
    // The controls of row r (0 to 6): label, first value, maximum, average, standard deviation.
    static constexpr int RowLabel(int r) { return 1084 + 6 * r; }
    static constexpr int RowFirstValue(int r) { return 1079 + 6 * r; }
    static constexpr int RowMaximum(int r) { return 1080 + 6 * r; }
    static constexpr int RowAverage(int r) { return 1083 + 6 * r; }
    static constexpr int RowStdDev(int r) { return 1081 + 6 * r; }
    static constexpr int RowSlope(int r) { return 1082 + 6 * r; }

    // Shows the settings of a sequence read-only; without it "View Settings..." stays disabled.
    using SettingsViewer = std::function<void(SequenceSettings&)>;

    // What "View Settings..." does in a program that looks the sequence up in its own way.
    struct ViewSettingsAction {
        std::function<void()> run;
    };

    explicit CCursorView(SettingsViewer viewSettings = {});
    explicit CCursorView(ViewSettingsAction viewSettings);
    ~CCursorView() override;

    void OnUpdate(View* sender, int hint, void* object) override;
    Type StoredWindowType() const override { return CursorValues; }
    // The settings of the sequence that ran at the left cursor, with the air pressure of the
    // pressure event that followed the cursor in that sequence.
    void OnViewSettings();

    enum class Statistic { Minimum, Maximum, Average, StdDev, Slope };
    static std::string GetCurveLabel(const WindowDefinition& source, int curve);
    static std::string LeftCursorText(const WindowDefinition& source);
    static std::string RightCursorText(const WindowDefinition& source);
    static std::string FormatCurveStatistic(const WindowDefinition& source, Statistic kind, int curve);

private:
    void ShowMode(bool cursorValueMode, bool canViewSettings);
    void FillRows(const WindowDefinition* source, int curveCount, bool sameMeasurement);
    void FillEventText(const WindowDefinition* source, bool cursorValueMode);
    void SetFrameTitle(const QString& title) const;
    void ViewSettingsOfSequence();

    bool firstUpdate_ = true;
    bool slope_ = false;
    SettingsViewer viewSettings_;
    std::function<void()> viewSettingsAction_;
};
