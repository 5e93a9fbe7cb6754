/*
 * Keeps one calibration sequence row and the task's [Global] row in memory, bound to two
 * recordsets. It converts their stored values (ppm, kPa, metres, bit words) to and from the
 * display units the system database sets. The monitor source, when set, supplies the filters,
 * banks, UA numbers and molecular weights used for labels and conversions; without it, defaults or
 * n/a are returned. OpenTaskRows leaves both recordsets in edit mode on the task connection, so
 * SaveSequence and AppendSequence can Update them inside a TaskChange. Find and the load functions
 * requery the sequence set. A failed outermost append reloads the rows and puts the memory values
 * back.
 */
#include "CalibrationSequenceSettings.h"

#include "CalibrationMonitorSource.h"
#include "DataStringIds.h"
#include "DbException.h"
#include "FlagBits.h"
#include "GasMonitorModel.h"
#include "MeasRecord.h"
#include "Messages.h"
#include "OdbcTime.h"
#include "QueryWithReconnect.h"
#include "SequenceHelpers.h"
#include "SystemDatabase.h"
#include "TaskChange.h"
#include "TaskNames.h"
#include "TextTable.h"
#include "UnitsConversion.h"

#include <QComboBox>
#include <iterator>
#include <optional>
#include <string_view>

namespace {

constexpr int WaterSpanBit = 0;
constexpr int HumidityInterferenceBit = 1;
constexpr float ConversionTemperature = 20.0f; // °C
constexpr float MolarGasConstant = 8314.3f;
constexpr float ConversionKelvin = 293.15f;
constexpr const char* NotAvailable = "n/a";
constexpr const char* WaterUaNumber = "WF0815";
constexpr const char* AllSequences = "(All)";

std::string FilterLetter(int n) {
    return std::string(1, static_cast<char>('A' + n));
}

} // namespace

CalibrationSequenceSettings::CalibrationSequenceSettings() {
    // The recordsets exchange directly with row_ and global_, so every setter below changes what
    // the next Update writes.
    sequenceSet_.BindRow(&row_);
    globalSet_.BindOwner(&global_);
}

void CalibrationSequenceSettings::AssignValues(const CalibrationSequenceSettings& other) {
    // Only the values are copied; the recordsets, their state and any pending append stay with
    // this object.
    row_ = other.row_;
    global_ = other.global_;
    monitor_ = other.monitor_;
}

namespace {

std::uint32_t CalcSpanBits(std::int16_t word) {
    // The word goes through uint16 so a negative word is not sign-extended: -1 gives 0xFFFF, not
    // 0xFFFFFFFF.
    return static_cast<std::uint16_t>(word);
}

void SetCalcSpanBit(std::int16_t& word, int n, bool on) {
    std::uint32_t bits = CalcSpanBits(word);
    SetFlagBit(bits, n, on);
    word = static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
}

} // namespace

void CalibrationSequenceSettings::SetWaterSpan(bool on) {
    // With the default calcSpan of 1, the water span bit is already on.
    SetCalcSpanBit(row_.calcSpan, WaterSpanBit, on);
}

bool CalibrationSequenceSettings::IsWaterSpan() const {
    return IsFlagBitSet(CalcSpanBits(row_.calcSpan), WaterSpanBit);
}

void CalibrationSequenceSettings::SetHumidityInterference(bool on) {
    SetCalcSpanBit(row_.calcSpan, HumidityInterferenceBit, on);
}

bool CalibrationSequenceSettings::IsHumidityInterference() const {
    return IsFlagBitSet(CalcSpanBits(row_.calcSpan), HumidityInterferenceBit);
}

void CalibrationSequenceSettings::SetActiveBank(int n, int bank) {
    // An index that is not a gas filter is ignored, and the getter then returns NoBank.
    if (IsGasFilter(n)) {
        row_.activeBank[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(bank);
    }
}

int CalibrationSequenceSettings::GetActiveBank(int n) const {
    return IsGasFilter(n) ? row_.activeBank[static_cast<std::size_t>(n)] : NoBank;
}

void CalibrationSequenceSettings::SetMeasTimeIndex(int n, int index) {
    // Indexes outside IsAnyFilter are ignored and read back as 0.
    if (IsAnyFilter(n)) {
        row_.measTime[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(index);
    }
}

int CalibrationSequenceSettings::GetMeasTimeIndex(int n) const {
    return IsAnyFilter(n) ? row_.measTime[static_cast<std::size_t>(n)] : 0;
}

float CalibrationSequenceSettings::GetFilterIntegrationTime(int n) const {
    return FilterIntegrationTime(row_.measTimeMode, GetMeasTimeIndex(n));
}

// Values in display units.

void CalibrationSequenceSettings::SetHumiSpan(float value) {
    // The value is stored in ppm at 20 °C and the row's current air pressure, so a later pressure
    // change alters what GetHumiSpan returns for the same stored value.
    const SystemDatabase& system = GetSystemDatabase();
    row_.humiSpan = ConvertHumidity(system.GetHumidityUnit(), GasUnit::Ppm, system.GetTemperatureUnit(),
                                    value, ConversionTemperature, row_.airPressure);
}

float CalibrationSequenceSettings::GetHumiSpan() const {
    return GetHumiSpanIn(GetSystemDatabase().GetHumidityUnit());
}

float CalibrationSequenceSettings::GetHumiSpanIn(UnitCode unit) const {
    return ConvertHumidity(GasUnit::Ppm, unit, GetSystemDatabase().GetTemperatureUnit(), row_.humiSpan,
                           ConversionTemperature, row_.airPressure);
}

float CalibrationSequenceSettings::ConcentrationToPpm(float value) const {
    // The molecular weight is the span filter's, so the same stored ppm reads differently after
    // spanFilter changes.
    return ConvertConcentration(GetSystemDatabase().GetGasConcUnit(), GasUnit::Ppm, value,
                                GetFilterMolWeight(row_.spanFilter), ConversionTemperature, row_.airPressure);
}

float CalibrationSequenceSettings::ConcentrationFromPpm(float ppm) const {
    return ConvertConcentration(GasUnit::Ppm, GetSystemDatabase().GetGasConcUnit(), ppm,
                                GetFilterMolWeight(row_.spanFilter), ConversionTemperature, row_.airPressure);
}

void CalibrationSequenceSettings::SetConcSpanHigh(float value) {
    row_.concSpanHigh = ConcentrationToPpm(value);
}

float CalibrationSequenceSettings::GetConcSpanHigh() const {
    return ConcentrationFromPpm(row_.concSpanHigh);
}

void CalibrationSequenceSettings::SetConcSpanLow(float value) {
    row_.concSpanLow = ConcentrationToPpm(value);
}

float CalibrationSequenceSettings::GetConcSpanLow() const {
    return ConcentrationFromPpm(row_.concSpanLow);
}

namespace {

// A stored span concentration (ppm) in gas unit k for the calculations.
float SpanConcentrationIn(float ppm, UnitCode unit, float molWeight, float pressure) {
    // Example: 100 ppm, molecular weight 28, 101.325 kPa. The factor 28 * 101.325 * 1000 / (8314.3
    // * 293.15) is about 1.164, giving about 116.4 mg/m³, 0.1164 g/m³ or 116,400 µg/m³. 100 ppm is
    // also 0.01 vol% and 100,000 ppb.
    switch (unit) {
    case GasUnit::Ppm:
        return ppm;
    case GasUnit::VolPercent:
        return ppm * 0.0001f;
    case GasUnit::Ppb:
        return ppm * 1000.0f;
    case GasUnit::GramPerM3:
    case GasUnit::MilligramPerM3:
    case GasUnit::MicrogramPerM3: {
        const float milligrams =
            ppm * 1000.0f * (molWeight * pressure * 1000.0f / (MolarGasConstant * ConversionKelvin)) * 0.001f;
        if (unit == GasUnit::GramPerM3) {
            return milligrams * 0.001f;
        }
        return unit == GasUnit::MicrogramPerM3 ? milligrams * 1000.0f : milligrams;
    }
    // Any other unit gives 0.
    default:
        return 0.0f;
    }
}

} // namespace

float CalibrationSequenceSettings::GetConcSpanHighIn(UnitCode unit) const {
    return SpanConcentrationIn(row_.concSpanHigh, unit, GetFilterMolWeight(row_.spanFilter),
                               row_.airPressure);
}

float CalibrationSequenceSettings::GetConcSpanLowIn(UnitCode unit) const {
    return SpanConcentrationIn(row_.concSpanLow, unit, GetFilterMolWeight(row_.spanFilter), row_.airPressure);
}

void CalibrationSequenceSettings::SetAirPressure(float value) {
    // The value is stored in kPa whatever the display unit.
    row_.airPressure =
        ConvertPressure(GetSystemDatabase().GetPressureUnit(), PressureUnit::KiloPascal, value);
}

float CalibrationSequenceSettings::GetAirPressure(UnitCode unit) const {
    return ConvertPressure(PressureUnit::KiloPascal, unit, row_.airPressure);
}

void CalibrationSequenceSettings::SetTubeLength(float value) {
    row_.tubeLength = ConvertLength(GetSystemDatabase().GetLengthUnit(), LengthUnit::Metre, value);
}

float CalibrationSequenceSettings::GetTubeLength() const {
    return ConvertLength(LengthUnit::Metre, GetSystemDatabase().GetLengthUnit(), row_.tubeLength);
}

// Gases and filters.

const GasMonitorModel* CalibrationSequenceSettings::Monitor() const {
    // Returns null while no monitor source is set; callers then fall back to defaults.
    return monitor_ != nullptr ? &monitor_->Model() : nullptr;
}

bool CalibrationSequenceSettings::IsIdentified() const {
    return monitor_ != nullptr && monitor_->IsIdentified();
}

bool CalibrationSequenceSettings::IsFilterInstalled(int n) const {
    // The water slot and every index above it count as installed without asking the monitor.
    if (n >= WaterFilterIndex) {
        return true;
    }
    if (n < 0 || !IsIdentified()) {
        return false;
    }
    // A channel whose UA number is an unused name has no filter.
    return !IsUnusedName(Monitor()->Channel(n).uaNumber.View());
}

bool CalibrationSequenceSettings::IsFilterActive(int n) const {
    const bool spanOrWater = n == row_.spanFilter || n == WaterFilterIndex;
    // Example: one-point span without cross and span filter 2: only filter 2 and water are active,
    // each only if installed (water always is). Any mode not listed activates every filter.
    switch (row_.caliMode) {
    case CaliMode::ZeroPoint:
        return IsFilterInstalled(n);
    case CaliMode::HumiditySpan:
        return n == WaterFilterIndex;
    case CaliMode::HumidityInterference:
        return n == WaterFilterIndex || IsFilterInstalled(n);
    case CaliMode::OnePointSpan:
        return (GetCaliCross() || spanOrWater) && IsFilterInstalled(n);
    case CaliMode::TwoPointSpan:
        return ((GetCaliCross() && GetCaliHighConc()) || spanOrWater) && IsFilterInstalled(n);
    default:
        return true;
    }
}

float CalibrationSequenceSettings::GetFilterMolWeight(int n) const {
    if (n == WaterFilterIndex) {
        return WaterMolecularWeight;
    }
    const GasMonitorModel* monitor = Monitor();
    if (!IsGasFilter(n) || monitor == nullptr) {
        // Returns 1.0 for a non-gas index or when there is no monitor.
        return 1.0f;
    }
    return monitor->GetCalibrationValues().banks[static_cast<std::size_t>(n)].molecularWeight;
}

std::string CalibrationSequenceSettings::GetFilterGasLabel(int n) const {
    if (n == WaterFilterIndex) {
        return "W: Water Vapour";
    }
    // The slot after water is the temperature.
    if (n == WaterFilterIndex + 1) {
        return "Temperature";
    }
    if (!IsGasFilter(n)) {
        return NotAvailable;
    }
    const GasMonitorModel* monitor = Monitor();
    const std::string name =
        monitor != nullptr ? monitor->GetCalibrationValues().banks[static_cast<std::size_t>(n)].gasName.Str()
                           : "";
    // An unused gas name falls back to the UA number text.
    return FilterLetter(n) + ": " + (IsUnusedName(name) ? GetUaNumberText(n) : name);
}

std::string CalibrationSequenceSettings::GetUaNumberText(int n) const {
    if (n == WaterFilterIndex) {
        return WaterUaNumber;
    }
    const GasMonitorModel* monitor = Monitor();
    if (!IsGasFilter(n) || monitor == nullptr) {
        return NotAvailable;
    }
    const std::string_view number = monitor->Channel(n).uaNumber.View();
    // An empty number, or one longer than one character that starts with '_', shows as n/a.
    if (number.empty() || (number.size() > 1 && number.front() == '_')) {
        return NotAvailable;
    }
    return "UA" + std::string(number);
}

std::string CalibrationSequenceSettings::GetBankGasName(int n, int bank) const {
    const GasMonitorModel* monitor = Monitor();
    if (!IsGasFilter(n) || bank < 0 || bank >= BanksPerFilter || monitor == nullptr) {
        return NotAvailable;
    }
    // Trailing blanks are cut before the unused-name check.
    const std::string name = WithoutTrailingBlanks(monitor->Bank(n, bank).gasName.View());
    return IsUnusedName(name) ? NotAvailable : name;
}

void CalibrationSequenceSettings::SetUaNumbers(const MonitorSetup& setup) {
    // setup.channels must have at least as many entries as global_.uaNumbers.
    for (std::size_t n = 0; n < global_.uaNumbers.size(); ++n) {
        global_.uaNumbers[n] = setup.channels[n].uaNumber.Str();
    }
}

// Task database.

void CalibrationSequenceSettings::NormaliseActiveBanks() {
    for (std::uint8_t& bank : row_.activeBank) {
        if (bank >= BanksPerFilter) { // 255 (none) and any byte that names no bank
            bank = 0;
        }
    }
}

void CalibrationSequenceSettings::LoadTaskSequence() {
    if (!RunShowingFailure([this] { OpenTaskSequence(); })) {
        NormaliseActiveBanks();
    }
}

void CalibrationSequenceSettings::OpenTaskSequence() {
    SystemDatabase& system = GetSystemDatabase();
    const std::string& name = system.GetTaskName();
    // The data sources for the system database and the stored task are created before any
    // recordset opens on them.
    system.CreateDataSource(std::string(SystemDatabaseName), SystemDataSource);
    system.CreateStoredTaskDataSource(name);
    // A pending append from an earlier open is dropped, so a later reload does not bring it back.
    appendedFrom_.reset();
    OpenTaskRows();
    NormaliseActiveBanks();
}

void CalibrationSequenceSettings::OpenTaskRows() {
    // Both sets are closed first so they can be opened again on a reload.
    CloseRecordsets();
    // The row and the task's [Global] row are written on the connection the measurement store
    // writes on, so a save while a measurement is stored is a part of that one change.
    // The sequence set holds the last row only: the newest sequence is the first in this order.
    sequenceSet_.m_strFilter.clear();
    sequenceSet_.m_strSort = "[NumCount] DESC";
    sequenceSet_.OpenOnTaskConnection(CRecordset::dynaset);
    // Calling Edit right after open keeps the current row in edit mode, which the Update in
    // SaveSequence relies on.
    sequenceSet_.Edit();
    globalSet_.OpenOnTaskConnection(CRecordset::dynaset);
    globalSet_.Edit();
}

void CalibrationSequenceSettings::SaveSequence() {
    std::optional<TaskChange> change;
    // When BeginTaskChange returns false, no change was started and nothing is written.
    if (!BeginTaskChange(change, "saving sequence " + std::to_string(row_.numCount))) {
        return;
    }
    // A failure on one set is reported and the other set is still written; Edit after Update keeps
    // each set editable.
    for (CRecordset* set : {static_cast<CRecordset*>(&sequenceSet_), static_cast<CRecordset*>(&globalSet_)}) {
        try {
            set->Update();
            set->Edit();
        } catch (const CException& e) {
            ReportTaskWriteFailure(e);
        }
    }
    change->CommitOrShowFailure();
}

void CalibrationSequenceSettings::AppendSequence() {
    std::optional<TaskChange> change;
    try {
        change.emplace("appending sequence " + std::to_string(row_.numCount + 1));
        // The row from before the append is kept until the change commits; ReloadAfterFailedChange
        // puts it back.
        appendedFrom_ = row_;
        change->AfterCommit([this] { appendedFrom_.reset(); });
        sequenceSet_.Update();
        sequenceSet_.AddNew(); // the new row keeps every column of this one
        // Example: appending after sequence 4 stores row 4, then the new row gets number 5 and a
        // name with that number.
        row_.numCount += 1;
        row_.name = WithNumber(LoadStringText(GetDataStringIds().sequenceName), row_.numCount);
        sequenceSet_.Update();
        sequenceSet_.m_strFilter.clear();
        sequenceSet_.m_strSort = "[NumCount] DESC";
        // The set is requeried newest first so its current row is the new sequence, then put back
        // into edit mode.
        sequenceSet_.Requery();
        sequenceSet_.Edit();
    } catch (const CException& e) {
        ReportTaskWriteFailure(e);
    }
    if (change && !change->CommitOrShowFailure() && change->IsOutermost()) {
        // The row in memory went ahead of the stored one: the stored one counts.
        ReloadAfterFailedChange();
    }
}

void CalibrationSequenceSettings::ReloadAfterFailedChange() {
    // The rows are read again; what the sequence holds stays, but for the append (the task's
    // serial and part numbers may not be stored yet: a later save stores them).
    const CalibrationSequenceRow row = appendedFrom_.value_or(row_);
    const TaskGlobalRow global = global_;
    appendedFrom_.reset();
    try {
        OpenTaskRows();
    } catch (const CException&) {
    }
    row_ = row;
    global_ = global;
    NormaliseActiveBanks();
}

void CalibrationSequenceSettings::CloseRecordsets() {
    sequenceSet_.Close();
    globalSet_.Close();
}

void CalibrationSequenceSettings::CloseTaskSequence() {
    CloseRecordsets();
    SystemDatabase& system = GetSystemDatabase();
    // The connection stays open while a task change is active, because that change still writes on
    // it.
    if (system.ActiveTaskChange() == nullptr) {
        system.CloseTaskConnection();
    }
}

bool CalibrationSequenceSettings::Find(const std::string& filter) {
    sequenceSet_.m_strSort = "[NumCount]";
    sequenceSet_.m_strFilter = filter;
    try {
        // A pending edit is cancelled first, so unsaved changes are not written.
        if (sequenceSet_.IsEditing()) {
            sequenceSet_.CancelUpdate();
        }
        QueryWithReconnect(sequenceSet_);
        // Returns false when nothing matches and on any database exception.
        return !sequenceSet_.IsEOF();
    } catch (const CException&) {
        return false;
    }
}

bool CalibrationSequenceSettings::LoadSequenceAt(const MeasRecord& record) {
    // The sort is ascending by NumCount, so the first sequence whose stop time is at or after the
    // record's time is loaded.
    return Find("[StopTime] >= " + FormatOdbcTime(record.GetTime()));
}

bool CalibrationSequenceSettings::FindSequenceByTimes(std::time_t start, std::time_t stop) {
    return Find("[StartTime] = " + FormatOdbcTime(start) + " AND [StopTime] = " + FormatOdbcTime(stop));
}

bool CalibrationSequenceSettings::FindSequenceByNumbers(std::int32_t start, std::int32_t stop) {
    return Find("[StartNum] = " + std::to_string(start) + " AND [StopNum] = " + std::to_string(stop));
}

bool CalibrationSequenceSettings::LoadSequenceByIndex(int n) {
    // "(All)" has no sequence: index 0 and below name none.
    if (n < 1 || !Find({})) {
        return false;
    }
    // Index 1 is the first sequence by NumCount; for example, n = 3 moves two rows on.
    for (int step = 1; step < n && !sequenceSet_.IsEOF(); ++step) {
        sequenceSet_.MoveNext();
    }
    return !sequenceSet_.IsEOF();
}

void CalibrationSequenceSettings::FillSequenceCombo(QComboBox& combo) {
    combo.clear();
    combo.addItem(AllSequences);
    CORecCalibrationSequence sequences;
    try {
        // This snapshot uses a row of its own, so the bound row_ is untouched.
        sequences.Open(CRecordset::snapshot);
        for (; !sequences.IsEOF(); sequences.MoveNext()) {
            combo.addItem(QString::fromStdString(sequences.Row().name));
        }
    } catch (const CException&) {
        // the listing ends here
    }
    // The last sequence is the one to come, not measured yet; "(All)" stays.
    if (combo.count() > 1) {
        // Example: sequences S1, S2 and S3 give (All), S1, S2, S3; S3 is removed and S2, at index
        // 2, is selected. With no sequences, only (All) at index 0 remains.
        combo.removeItem(combo.count() - 1);
    }
    combo.setCurrentIndex(combo.count() - 1);
}

void CalibrationSequenceSettings::FillMonitorSetup(MonitorSetup& setup) const {
    const SystemDatabase& system = GetSystemDatabase();
    // Air pressure and tube length are given in display units; the flush times are given as
    // stored.
    setup.airPressure = GetAirPressure(system.GetPressureUnit());
    // The sampling interval, continuous sampling and both compensations are fixed values here.
    setup.samplingInterval = 5;
    setup.tubeLength = GetTubeLength();
    setup.tubeFlushTime = row_.tubeTime;
    setup.chamberFlushTime = row_.chamberTime;
    setup.continuousSampling = 1;
    setup.waterCompensation = 0;
    setup.crossCompensation = 0;
    setup.fixedFlushTimes = IsFlushMode() ? 1 : 0;
    FillDisplayUnits(setup);
    for (int n = 0; n < GasFilterCount; ++n) {
        FilterChannel& channel = setup.channels[static_cast<std::size_t>(n)];
        channel.integrationTime = GetFilterIntegrationTime(n);
        channel.selectedBank = GetActiveBank(n);
        // A channel is used only when IsFilterActive allows it under the current calibration mode.
        channel.use = IsFilterActive(n) ? 1 : 0;
    }
    setup.water.integrationTime = GetFilterIntegrationTime(WaterFilterIndex);
    setup.water.use = IsFilterActive(WaterFilterIndex) ? 1 : 0;
}
