#pragma once

#include <QRect>
#include <QString>
#include <ctime>
#include <vector>

class CalibrationSequenceSettings;
class GasMonitorModel;
struct OptionalTime;

// The measures of the printed bank report, taken from the printer: the line height (the height
// of "8"), the right edge of the text, the width of the unit column (the width of "mg/m388") and
// the height of one page.
struct BankReportMetrics {
    int lineHeight = 0;
    int rightEdge = 0;
    int unitWidth = 0;
    int pageHeight = 0;
};

// One text of the report in the report's own coordinates: the whole report is one tall sheet,
// page p showing the band from (p - 1) x page height to p x page height.
struct ReportText {
    QString text;
    QRect rect;
    int flags = 0; // Qt alignment flags

    friend bool operator==(const ReportText&, const ReportText&) = default;
};

// The report of every bank of the monitor as its model holds them: three pages for each gas
// filter A to E and a sixteenth for the water-vapour filter, each page headed with the monitor's
// identification, the printing time and the page number. Missing values print as "n/a".
class BankReport {
public:
    static constexpr int PageCount = 16;
    static constexpr int LeftEdge = 60;

    BankReport(const GasMonitorModel& model, const CalibrationSequenceSettings& settings, std::time_t printed,
               const BankReportMetrics& metrics);

    // The texts drawn for page 1-16: the blocks of the filters whose pages include it (a block
    // may reach beyond the page; the page shows only its band).
    std::vector<ReportText> PageTexts(int page) const;

private:
    void AddGasFilter(std::vector<ReportText>& texts, int filter) const;
    void AddWaterFilter(std::vector<ReportText>& texts) const;
    void AddHeader(std::vector<ReportText>& texts, int top, int page) const;
    void AddGeneralBlock(std::vector<ReportText>& texts, int top, int filter) const;
    void AddGasBank(std::vector<ReportText>& texts, int top, int filter, int bank) const;
    void AddWaterBank(std::vector<ReportText>& texts, int top) const;
    void AddText(std::vector<ReportText>& texts, int top, const QString& text) const;
    void AddRow(std::vector<ReportText>& texts, int top, const QString& label, const QString& value,
                const QString& unit = QString()) const;

    const GasMonitorModel& model_;
    const CalibrationSequenceSettings& settings_;
    std::time_t printed_;
    BankReportMetrics metrics_;
};

// The value forms of the report's rows: factors "%1.4e", dates "%y-%m-%d", "n/a" for a missing one.
QString ReportFactorText(float value);
QString ReportDateText(const OptionalTime& date);
