/*
 * Lays out the printed bank report as positioned text boxes for a caller to draw. All positions
 * share one vertical axis, on which the header of page p sits p - 1 page heights down. Each gas
 * filter fills three pages: the general block with banks 1 and 2, then banks 3 and 4, then bank 5.
 * The water filter takes the page numbered PageCount. Every line goes through AddText or AddRow,
 * which turn a line's top into boxes sized by the metrics.
 */
#include "BankReport.h"

#include "CalibrationMessages.h"
#include "CalibrationSequenceSettings.h"
#include "DbTime.h"
#include "GasMonitorModel.h"

#include <array>

namespace {

constexpr int BankBlockLines = 28;
constexpr int GeneralBlockLines = 8;
constexpr std::array<int, 4> SystemGainIndexes{1, 4, 6, 10};

QString FromStd(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

QString ReportFactorText(float value) {
    // Four digits after the point in exponent form, so 0.000123 prints as 1.2300e-04; NoValue
    // prints n/a.
    return IsNoValue(value) ? QStringLiteral("n/a") : QString::asprintf("%1.4e", static_cast<double>(value));
}

QString ReportDateText(const OptionalTime& date) {
    return date.IsSet() ? FromStd(FormatLocalTime(date.time, "%y-%m-%d")) : QStringLiteral("n/a");
}

BankReport::BankReport(const GasMonitorModel& model, const CalibrationSequenceSettings& settings,
                       std::time_t printed, const BankReportMetrics& metrics)
    : model_(model), settings_(settings), printed_(printed), metrics_(metrics) {}

std::vector<ReportText> BankReport::PageTexts(int page) const {
    std::vector<ReportText> texts;
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        // Returns the texts of each filter whose range 3 * filter to 3 * filter + 3 holds the
        // page, so page 3 gets those of filters 0 and 1. Every text keeps its absolute position.
        if (3 * filter <= page && page <= 3 * filter + 3) {
            AddGasFilter(texts, filter);
        }
    }
    if (page == PageCount) {
        AddWaterFilter(texts);
    }
    return texts;
}

void BankReport::AddGasFilter(std::vector<ReportText>& texts, int filter) const {
    const int L = metrics_.lineHeight;
    const int H = metrics_.pageHeight;
    // With a line height of 20 and a page height of 1200, filter 1 starts at 3600. Bank 0 sits
    // below the 8-line general block at 3760, bank 1 at 3600 + 36 * 20 = 4320, and bank 2 two
    // lines under the second header at 4800 + 40 = 4840.
    const int top = 3 * filter * H;
    AddGeneralBlock(texts, top, filter);
    AddHeader(texts, top, 3 * filter + 1);
    AddGasBank(texts, top + GeneralBlockLines * L, filter, 0);
    AddGasBank(texts, top + (GeneralBlockLines + BankBlockLines) * L, filter, 1);
    AddHeader(texts, top + H, 3 * filter + 2);
    AddGasBank(texts, top + H + 2 * L, filter, 2);
    AddGasBank(texts, top + H + BankBlockLines * L, filter, 3);
    AddHeader(texts, top + 2 * H, 3 * filter + 3);
    AddGasBank(texts, top + 2 * H + 2 * L, filter, 4);
}

void BankReport::AddWaterFilter(std::vector<ReportText>& texts) const {
    const int top = 15 * metrics_.pageHeight;
    AddHeader(texts, top, PageCount);
    AddGeneralBlock(texts, top, WaterFilterIndex);
    AddWaterBank(texts, top + GeneralBlockLines * metrics_.lineHeight);
}

void BankReport::AddHeader(std::vector<ReportText>& texts, int top, int page) const {
    const MonitorSetup& setup = model_.Setup();
    // Model, serial number with version, and the print time go left-aligned, and the page number
    // shares the same box right-aligned.
    const QString identification =
        FromStd(setup.model.Str() + " - Serial: " + setup.serialNumber.Str() + "/" + setup.version.Str() +
                " - " + FormatLocalTime(printed_, "%y-%m-%d %H:%M:%S"));
    const QRect line(LeftEdge, top, metrics_.rightEdge - LeftEdge, metrics_.lineHeight);
    texts.push_back({identification, line, Qt::AlignLeft});
    texts.push_back({QString::asprintf("Page %d", page), line, Qt::AlignRight});
}

void BankReport::AddGeneralBlock(std::vector<ReportText>& texts, int top, int filter) const {
    const int L = metrics_.lineHeight;
    AddText(texts, top + 2 * L,
            QStringLiteral("GENERAL CALIBRATION INFORMATION FOR FILTER ") + QChar(FilterLetter(filter)) +
                ':');
    AddRow(texts, top + 4 * L, QStringLiteral("Installed Optical Filter"),
           FromStd(settings_.GetUaNumberText(filter)));
}

void BankReport::AddGasBank(std::vector<ReportText>& texts, int top, int filter, int bank) const {
    const int L = metrics_.lineHeight;
    const FilterBank& values = model_.Bank(filter, bank);
    const QString gasName = FromStd(values.gasName.Str());
    // Two-point is judged by a present second span factor, not by twoPointSpan.
    const bool twoPoint = values.spanFactor2 != NoValue;
    AddRow(texts, top, QStringLiteral("CALIBRATION DATA IN FILTER BANK NUMBER"), QString::number(bank + 1));
    AddText(texts, top + 2 * L, QStringLiteral("Gas name : ") + gasName);
    AddRow(texts, top + 3 * L, QStringLiteral("Molecular Weight"),
           IsNoValue(values.molecularWeight)
               ? QStringLiteral("n/a")
               : QString::asprintf("%.3f", static_cast<double>(values.molecularWeight)));
    AddRow(texts, top + 5 * L, QStringLiteral("Span Calibration performed"), ReportDateText(values.spanDate));
    AddRow(texts, top + 6 * L, QStringLiteral("Type of Span Calibration"),
           twoPoint ? QStringLiteral("Two Point") : QStringLiteral("Single Point"));
    AddRow(texts, top + 7 * L, QStringLiteral("Conversion Factor"), ReportFactorText(values.spanFactor1));
    if (twoPoint) {
        AddRow(texts, top + 8 * L, QStringLiteral("Conversion Factor (low)"),
               ReportFactorText(values.spanFactor2));
        AddRow(texts, top + 9 * L, QStringLiteral("Concentration (low)"), QStringLiteral("n/a"),
               QStringLiteral("mg/m3"));
    }
    AddRow(texts, top + 10 * L, QStringLiteral("Zero Point Calibration performed"),
           ReportDateText(values.zeroDate));
    AddRow(texts, top + 11 * L, QStringLiteral("Concentration Offset factor"),
           ReportFactorText(values.offsetFactor));
    AddRow(texts, top + 13 * L, QStringLiteral("Hum. Interference Calibration performed"),
           ReportDateText(values.humidityDate));
    AddRow(texts, top + 14 * L, QStringLiteral("Humidity Gain factor"),
           ReportFactorText(values.humidityFactor));
    AddRow(texts, top + 16 * L, QStringLiteral("Cross Interference Calibration performed"),
           ReportDateText(values.crossDate));
    AddText(texts, top + 17 * L, gasName + QStringLiteral(" interference on :"));
    int line = 18;
    for (int other = 0; other < GasFilterCount; ++other) {
        if (other != filter) {
            AddRow(texts, top + line++ * L, QStringLiteral("Filter ") + QChar(FilterLetter(other)),
                   ReportFactorText(values.crossFactors[static_cast<std::size_t>(other)]));
        }
    }
}

void BankReport::AddWaterBank(std::vector<ReportText>& texts, int top) const {
    const int L = metrics_.lineHeight;
    const WaterCalibration& water = model_.Water().calibration;
    AddRow(texts, top, QStringLiteral("CALIBRATION DATA IN FILTER BANK NUMBER"), QStringLiteral("1"));
    AddText(texts, top + 2 * L, QStringLiteral("Gas name : Water Vapour"));
    // The water block prints fixed texts for its bank number, name and molecular weight, and has
    // no low-span or cross rows.
    AddRow(texts, top + 3 * L, QStringLiteral("Molecular Weight"), QStringLiteral("18.020"));
    AddRow(texts, top + 5 * L, QStringLiteral("Span Calibration performed"), ReportDateText(water.spanDate));
    AddRow(texts, top + 6 * L, QStringLiteral("Conversion Factor"), ReportFactorText(water.spanFactor));
    AddRow(texts, top + 8 * L, QStringLiteral("Zero Point Calibration performed"),
           ReportDateText(water.zeroDate));
    AddRow(texts, top + 9 * L, QStringLiteral("Concentration Offset factor"),
           ReportFactorText(water.offsetFactor));
    AddText(texts, top + 13 * L, QStringLiteral("System Gain Factors:"));
    int line = 14;
    for (const int index : SystemGainIndexes) {
        AddRow(texts, top + line++ * L, QStringLiteral("Factor %1").arg(index),
               ReportFactorText(model_.GetMonitorValue(index)));
    }
}

void BankReport::AddText(std::vector<ReportText>& texts, int top, const QString& text) const {
    texts.push_back(
        {text, QRect(LeftEdge, top, metrics_.rightEdge - LeftEdge, metrics_.lineHeight), Qt::AlignLeft});
}

void BankReport::AddRow(std::vector<ReportText>& texts, int top, const QString& label, const QString& value,
                        const QString& unit) const {
    const int L = metrics_.lineHeight;
    const int R = metrics_.rightEdge;
    const int U = metrics_.unitWidth;
    // With rightEdge 1000, unitWidth 60 and line height 20, the unit fills 940 to 1000. Label and
    // value share LeftEdge to 920, the label at its left end and the value at its right. The colon
    // ends at 920 - 140 = 780, left of the value.
    const auto rect = [&](int left, int right) { return QRect(left, top, right - left, L); };
    texts.push_back({unit, rect(R - U, R), Qt::AlignLeft});
    texts.push_back({label, rect(LeftEdge, R - U - L), Qt::AlignLeft});
    texts.push_back({value, rect(LeftEdge, R - U - L), Qt::AlignRight});
    texts.push_back({QStringLiteral(":"), rect(LeftEdge, R - U - L - 14 * U / 6), Qt::AlignRight});
}
