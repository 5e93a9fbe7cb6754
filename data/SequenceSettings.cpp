/*
 * Implements the current measurement sequence of the open task: the [Sequence] columns are bound
 * to row_, the [Global] row to global_ through globalSet_, and the alarms are loaded into alarms_
 * through alarmSet_ by sequence number. Gas look-ups choose between the values frozen in global_
 * for locked filters, the process-wide stored-filters-only switch and the connected monitor's
 * set-up. OpenTaskRows must run before SaveSequence or AppendSequence, since it leaves the last
 * row in edit mode on the task connection. Each save or append runs inside a TaskChange. A failed
 * append is undone in memory from appendedFrom_, and settings kept in next_ become the appended
 * row's settings.
 */
#include "SequenceSettings.h"

#include "DataStringIds.h"
#include "DbException.h"
#include "FlagBits.h"
#include "KillPoint.h"
#include "MeasRecord.h"
#include "Messages.h"
#include "MonitorLink.h"
#include "MonitorSetupSource.h"
#include "OdbcTime.h"
#include "SequenceHelpers.h"
#include "TaskChange.h"
#include "TextTable.h"
#include "UnitsConversion.h"

#include <optional>
#include <string_view>

namespace {

// Bit positions: the first three are in row_.modeMask, the next two in row_.compensation, and the
// last in row_.reserved.
constexpr int IntervalSamplingBit = 0;
constexpr int DisplayAveragingBit = 1;
constexpr int FixedTimeFlushingBit = 2;
constexpr int WaterCompensationBit = 0;
constexpr int CrossCompensationBit = 1;
constexpr int OfflineSequenceBit = 0;
constexpr int SequenceGap = 60; // seconds between a stopped sequence and the next one
constexpr const char* NotAvailable = "n/a";
constexpr const char* WaterVapourName = "Water Vapour";

// The reserved column is a signed 32-bit word while the flag helpers work on unsigned words, so
// its bit pattern is read and written through an unsigned copy.
bool ReservedBit(std::int32_t word, int n) {
    return IsFlagBitSet(static_cast<std::uint32_t>(word), n);
}

void SetReservedBit(std::int32_t& word, int n, bool on) {
    auto bits = static_cast<std::uint32_t>(word);
    SetFlagBit(bits, n, on);
    word = static_cast<std::int32_t>(bits);
}

} // namespace

// Binding the columns to row_ and global_ makes every fetch fill these members and every update
// write them.
SequenceSettings::SequenceSettings() {
    BindSequenceOwner(&row_, TaskMode);
    globalSet_.BindOwner(&global_);
}

// Delegating to the default constructor gives the copy its own bindings to its own members before
// any values are copied in.
SequenceSettings::SequenceSettings(const SequenceSettings& other) : SequenceSettings() {
    AssignSequenceSettings(other);
}

SequenceSettings& SequenceSettings::operator=(const SequenceSettings& other) {
    AssignSequenceSettings(other);
    return *this;
}

void SequenceSettings::AssignSequenceSettings(const SequenceSettings& other) {
    if (this == &other) {
        return;
    }
    row_ = other.row_;
    global_.uaNumbers = other.global_.uaNumbers;
    alarms_ = other.alarms_;
}

// activeFilter, activeBank, lockedFilter and the sequence number, name and span are left as they
// are.
void SequenceSettings::CopySamplingSettings(const SequenceSettings& other) {
    const SequenceRow& from = other.row_;
    row_.modeMask = from.modeMask;
    row_.sampleInterval = from.sampleInterval;
    row_.airPressure = from.airPressure;
    row_.rollingAvg = from.rollingAvg;
    row_.tubeLength = from.tubeLength;
    row_.chamberTime = from.chamberTime;
    row_.tubeTime = from.tubeTime;
    row_.measTime = from.measTime;
    row_.compensation = from.compensation;
    row_.measTimeMode = from.measTimeMode;
    row_.reserved = from.reserved;
}

void SequenceSettings::CopyTaskGases(const SequenceSettings& other) {
    global_.serialNumber = other.global_.serialNumber;
    global_.gasNames = other.global_.gasNames;
    global_.molWeights = other.global_.molWeights;
}

// Filters go one by one through the setters, so only the activeFilter bits 0 to WaterFilterIndex
// change and lockedFilter stays. For example, entered with A and W active, bits 0 and
// WaterFilterIndex are set and B to E are cleared.
void SequenceSettings::TakeEnteredSettings(const SequenceSettings& entered) {
    CopySamplingSettings(entered);
    for (int n = 0; n <= WaterFilterIndex; ++n) {
        SetFilterActive(n, entered.IsFilterActive(n));
    }
    for (int n = 0; n < GasFilterCount; ++n) {
        SetActiveBank(n, entered.GetActiveBank(n));
    }
    alarms_ = entered.alarms_;
}

// The base is the settings already kept, if any, so entries made one after another build on each
// other. The copy has no database connection, and it replaces next_ only once it is complete.
void SequenceSettings::KeepForNextSequence(const SequenceSettings& entered) {
    auto next = std::make_unique<SequenceSettings>(next_ ? *next_ : *this);
    next->TakeEnteredSettings(entered);
    next_ = std::move(next);
}

// A number outside the gas filters, W included, is ignored, because global_ holds names only for A
// to E.
void SequenceSettings::SetFilterGasName(int n, const std::string& name) {
    if (IsGasFilter(n)) {
        global_.gasNames[static_cast<std::size_t>(n)] = name;
    }
}

void SequenceSettings::SetFilterMolWeight(int n, float value) {
    if (IsGasFilter(n)) {
        global_.molWeights[static_cast<std::size_t>(n)] = value;
    }
}

// Bit n of activeFilter is filter n, with W at bit WaterFilterIndex.
void SequenceSettings::SetFilterActive(int n, bool on) {
    if (IsAnyFilter(n)) {
        SetFlagBit(row_.activeFilter, n, on);
    }
}

bool SequenceSettings::IsFilterActive(int n) const {
    return IsAnyFilter(n) && IsFlagBitSet(row_.activeFilter, n);
}

// The bank is stored as one byte, so NoBank (255) fits unchanged.
void SequenceSettings::SetActiveBank(int n, int bank) {
    if (IsGasFilter(n)) {
        row_.activeBank[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(bank);
    }
}

// W and out-of-range numbers have no bank and read as NoBank.
int SequenceSettings::GetActiveBank(int n) const {
    return IsGasFilter(n) ? row_.activeBank[static_cast<std::size_t>(n)] : NoBank;
}

bool SequenceSettings::IsFilterLocked(int n) const {
    return IsAnyFilter(n) && IsFlagBitSet(row_.lockedFilter, n);
}

void SequenceSettings::SetMeasTimeIndex(int n, int index) {
    if (IsAnyFilter(n)) {
        row_.measTime[static_cast<std::size_t>(n)] = static_cast<std::uint8_t>(index);
    }
}

int SequenceSettings::GetMeasTimeIndex(int n) const {
    return IsAnyFilter(n) ? row_.measTime[static_cast<std::size_t>(n)] : 0;
}

void SequenceSettings::EnableWaterCompensation(bool on) {
    SetFlagBit(row_.compensation, WaterCompensationBit, on);
}
bool SequenceSettings::IsWaterCompensation() const {
    return IsFlagBitSet(row_.compensation, WaterCompensationBit);
}
void SequenceSettings::EnableCrossCompensation(bool on) {
    SetFlagBit(row_.compensation, CrossCompensationBit, on);
}
bool SequenceSettings::IsCrossCompensation() const {
    return IsFlagBitSet(row_.compensation, CrossCompensationBit);
}
void SequenceSettings::EnableIntervalSampling(bool on) {
    SetFlagBit(row_.modeMask, IntervalSamplingBit, on);
}
bool SequenceSettings::IsIntervalSampling() const {
    return IsFlagBitSet(row_.modeMask, IntervalSamplingBit);
}
void SequenceSettings::EnableDisplayAveraging(bool on) {
    SetFlagBit(row_.modeMask, DisplayAveragingBit, on);
}
bool SequenceSettings::IsDisplayAveraging() const {
    return IsFlagBitSet(row_.modeMask, DisplayAveragingBit);
}
void SequenceSettings::EnableFixedTimeFlushing(bool on) {
    SetFlagBit(row_.modeMask, FixedTimeFlushingBit, on);
}
bool SequenceSettings::IsFixedTimeFlushing() const {
    return IsFlagBitSet(row_.modeMask, FixedTimeFlushingBit);
}
void SequenceSettings::SetOfflineSequence(bool on) {
    SetReservedBit(row_.reserved, OfflineSequenceBit, on);
}
bool SequenceSettings::IsOfflineSequence() const {
    return ReservedBit(row_.reserved, OfflineSequenceBit);
}

// The value comes in the system database's current pressure unit and is stored in kPa; the getter
// converts it back the other way.
void SequenceSettings::SetSequenceAirPressure(float value) {
    row_.airPressure =
        ConvertPressure(GetSystemDatabase().GetPressureUnit(), PressureUnit::KiloPascal, value);
}

float SequenceSettings::GetSequenceAirPressure() const {
    return ConvertPressure(PressureUnit::KiloPascal, GetSystemDatabase().GetPressureUnit(), row_.airPressure);
}

void SequenceSettings::SetSequenceTubeLength(float value) {
    row_.tubeLength = ConvertLength(GetSystemDatabase().GetLengthUnit(), LengthUnit::Metre, value);
}

float SequenceSettings::GetSequenceTubeLength() const {
    return ConvertLength(LengthUnit::Metre, GetSystemDatabase().GetLengthUnit(), row_.tubeLength);
}

// Returns nullptr for W, for a number outside the gas filters, or for a bank outside 0 to
// BanksPerFilter-1, so callers never index the set-up out of range.
const FilterBank* SequenceSettings::MonitorBank(int n, int bank) {
    if (!IsGasFilter(n) || bank < 0 || bank >= BanksPerFilter) {
        return nullptr;
    }
    return &GetMonitorSetup().channels[static_cast<std::size_t>(n)].banks[static_cast<std::size_t>(bank)];
}

// A bank counts as used only when it exists and its name is neither empty nor begins with '_'.
bool SequenceSettings::IsBankUsed(int n, int bank) const {
    const FilterBank* monitorBank = MonitorBank(n, bank);
    return monitorBank && !IsUnusedName(monitorBank->gasName.View());
}

namespace {

// A function-local static: one flag for the whole process, false until SetStoredFiltersOnly
// changes it.
bool& StoredFiltersOnly() {
    static bool on = false;
    return on;
}

} // namespace

void SequenceSettings::SetStoredFiltersOnly(bool on) {
    StoredFiltersOnly() = on;
}

bool SequenceSettings::IsStoredFiltersOnly() {
    return StoredFiltersOnly();
}

// Without the stored-only switch, W always counts as installed. A gas filter needs a usable
// uaNumber and at least one bank that qualifies. For example, banks named "_X" with a span date
// and "" give false, while "_X" without a span date gives true.
bool SequenceSettings::IsFilterInstalled(int n) const {
    if (StoredFiltersOnly()) {
        return IsAnyFilter(n) && IsFilterLocked(n);
    }
    if (n == WaterFilterIndex) {
        return true;
    }
    if (!IsGasFilter(n)) {
        return false;
    }
    const FilterChannel& channel = GetMonitorSetup().channels[static_cast<std::size_t>(n)];
    if (IsUnusedName(channel.uaNumber.View())) {
        return false;
    }
    for (const FilterBank& bank : channel.banks) {
        const std::string_view name = bank.gasName.View();
        // A placeholder name counts while the bank has no span calibration.
        if (!name.empty() && (name.front() != '_' || !bank.spanDate.IsSet())) {
            return true;
        }
    }
    return false;
}

// The name comes from the frozen name of a locked gas filter; otherwise it is empty in stored-only
// mode; otherwise it is the monitor bank's name. A locked W falls through to the later branches.
// Trailing blanks are removed before the unused test, so a frozen "CO2  " gives "CO2" and "" or
// "_1" gives "n/a".
std::string SequenceSettings::GetBankGasName(int n, int bank) const {
    std::string name;
    if (IsFilterLocked(n) && IsGasFilter(n)) {
        name = global_.gasNames[static_cast<std::size_t>(n)];
    } else if (StoredFiltersOnly()) {
        name.clear();
    } else if (const FilterBank* monitorBank = MonitorBank(n, bank)) {
        name = monitorBank->gasName.Str();
    }
    name = WithoutTrailingBlanks(name);
    return IsUnusedName(name) ? NotAvailable : name;
}

// The installed test comes first, so W reports its fixed name only when it counts as installed.
std::string SequenceSettings::GetFilterGasName(int n) const {
    if (!IsFilterInstalled(n)) {
        return NotAvailable;
    }
    if (n == WaterFilterIndex) {
        return WaterVapourName;
    }
    return GetBankGasName(n, GetActiveBank(n));
}

// The NoBank test comes first, which also keeps W from indexing molWeights, since W reads as
// NoBank. A result of 1.0 is returned when no weight is known: no bank, stored-only mode without a
// lock, or a bank outside the set-up.
float SequenceSettings::GetFilterMolWeight(int n) const {
    const int bank = GetActiveBank(n);
    if (bank == NoBank) {
        return 1.0f;
    }
    if (IsFilterLocked(n)) {
        return global_.molWeights[static_cast<std::size_t>(n)];
    }
    if (StoredFiltersOnly()) {
        return 1.0f;
    }
    const FilterBank* monitorBank = MonitorBank(n, bank);
    return monitorBank ? monitorBank->molecularWeight : 1.0f;
}

// The values are frozen before the bit changes, because the getters read the frozen values as soon
// as the filter counts as locked. Freezing happens whenever a gas filter is not locked yet,
// whichever value on has.
void SequenceSettings::LockFilter(int n, bool on) {
    if (!IsAnyFilter(n)) {
        return;
    }
    if (IsGasFilter(n) && !IsFilterLocked(n)) {
        global_.molWeights[static_cast<std::size_t>(n)] = GetFilterMolWeight(n);
        global_.gasNames[static_cast<std::size_t>(n)] = GetFilterGasName(n);
    }
    SetFlagBit(row_.lockedFilter, n, on);
}

// FilterIntegrationTime decides between the sequence's mode and the filter's own index.
float SequenceSettings::GetFilterIntegrationTime(int n) const {
    return FilterIntegrationTime(row_.measTimeMode, GetMeasTimeIndex(n));
}

// Only global_ changes here; the next SaveSequence writes it through globalSet_.
std::string SequenceSettings::TakeMonitorSerial() {
    global_.serialNumber = GetMonitorSetup().serialNumber.Str();
    return global_.serialNumber;
}

// Alarms are keyed by row_.numCount, so row_ must already hold the wanted row.
void SequenceSettings::LoadAlarms() {
    alarmSet_.LoadAlarms(row_.numCount, alarms_);
}

void SequenceSettings::SaveAlarms() {
    if (!alarmSet_.IsOpen()) {
        // With the sequence row, in the same change.
        alarmSet_.SetDatabase(GetSystemDatabase().TaskConnection());
    }
    alarmSet_.SaveAlarms(row_.numCount, alarms_);
}

// Between BeginEvaluation and ApplyChanges the outputs collect the alarms' requests, and only then
// are they switched. Nothing happens while there is no link or the link is not measuring.
void SequenceSettings::EvaluateAlarms(const MeasRecord& record, AlarmOutputs& outputs) {
    const MonitorLink* link = GetMonitorLink();
    if (!link || !link->IsMeasuring()) {
        return;
    }
    outputs.BeginEvaluation();
    for (AlarmDefinition& alarm : alarms_) {
        alarm.EvaluateAlarm(record, outputs);
    }
    outputs.ApplyChanges();
}

// An evaluation with no alarm asking for anything leaves every output unrequested, so ApplyChanges
// switches off those that were on.
void SequenceSettings::ResetAlarms(AlarmOutputs& outputs) {
    outputs.BeginEvaluation();
    outputs.ApplyChanges();
    for (AlarmDefinition& alarm : alarms_) {
        alarm.ClearAlarmActive();
    }
}

void SequenceSettings::LoadTaskSequence() {
    RunShowingFailure([this] { OpenTaskSequence(); });
}

// The kept next settings and the held pre-append sequence belong to the task loaded before, so
// they are dropped first.
void SequenceSettings::OpenTaskSequence() {
    next_.reset();
    appendedFrom_.reset();
    OpenTaskRows();
}

// RequireTaskFile runs first, so a missing task file throws before anything open is closed.
void SequenceSettings::OpenTaskRows() {
    SystemDatabase& system = GetSystemDatabase();
    RequireTaskFile();
    // A task loaded before is closed first, so every recordset connects to this task.
    CloseTaskSequence();
    BindTaskRows();
    // The row, the task's monitor and gases and the alarms are written on the connection the
    // measurement store writes on, so each save is one change with what goes with it.
    OpenOnTaskConnection(dynaset);
    // The highest-numbered row is the current sequence, and Edit leaves it ready for the next
    // Update.
    MoveLast();
    Edit();
    globalSet_.OpenOnTaskConnection(dynaset);
    globalSet_.Edit();
    alarmSet_.SetDatabase(system.TaskConnection());
    LoadAlarms();
}

// Closing the recordsets and clearing their databases makes Open connect on its own connections.
// Without Edit nothing can be written.
void SequenceSettings::ReadTaskSequence() {
    RequireTaskFile();
    Close();
    globalSet_.Close();
    alarmSet_.Close();
    SetDatabase(nullptr);
    globalSet_.SetDatabase(nullptr);
    alarmSet_.SetDatabase(nullptr);
    BindTaskRows();
    Open(dynaset);
    MoveLast();
    globalSet_.Open(dynaset);
    LoadAlarms();
}

// The filter a FindSequenceAt call left is cleared, and sorting by NumCount makes MoveLast reach
// the highest-numbered row.
void SequenceSettings::BindTaskRows() {
    m_strFilter.clear();
    m_strSort = "[NumCount]";
    BindSequenceOwner(&row_, TaskMode);
    globalSet_.BindOwner(&global_);
}

void SequenceSettings::RequireTaskFile() {
    SystemDatabase& system = GetSystemDatabase();
    system.CreateStoredTaskDataSource(system.GetTaskName());
}

// Nothing is written when BeginTaskChange reports false. A failure of the global row or the alarms
// is reported but does not stop the commit of the rest. Edit after Update leaves the global row
// ready for the next save.
void SequenceSettings::SaveSequence() {
    std::optional<TaskChange> change;
    if (!BeginTaskChange(change, "saving sequence " + std::to_string(row_.numCount))) {
        return;
    }
    SaveSequenceRow(&row_);
    try {
        globalSet_.Update();
        globalSet_.Edit();
    } catch (const CException& e) {
        ReportTaskWriteFailure(e);
    }
    try {
        SaveAlarms();
    } catch (const CException& e) {
        ReportTaskWriteFailure(e);
    }
    change->CommitOrShowFailure();
}

// The sequence is held in appendedFrom_ before any write, so a failed change can restore it; a
// commit clears it and next_. For example, sequence 7 stopping at 10:00:00 is followed by sequence
// 8, named with 8, starting at 10:01:00 and stopping at 10:02:00.
void SequenceSettings::AppendSequence() {
    std::optional<TaskChange> change;
    try {
        change.emplace("appending sequence " + std::to_string(row_.numCount + 1));
        appendedFrom_ = HeldSequence{row_, alarms_};
        change->AfterCommit([this] {
            appendedFrom_.reset();
            next_.reset();
        });
        Update();
        // A new row keeps the values of the bound row, so it starts with this sequence's
        // settings and alarms, or with those entered for it meanwhile.
        AddNew();
        if (next_) {
            TakeEnteredSettings(*next_);
        }
        // The stop time is taken before the number changes; after AddNew, row_ still holds the
        // previous sequence's values.
        const std::time_t previousStop = row_.stopTime;
        row_.numCount += 1;
        row_.name = WithNumber(LoadStringText(GetDataStringIds().sequenceName), row_.numCount);
        row_.startTime = previousStop + SequenceGap;
        row_.stopTime = row_.startTime + SequenceGap;
        Update();
        KillPoint("sequence-appended");
        // Requery and MoveLast reach the stored new row, Edit prepares it for later saves, and
        // SaveAlarms stores the alarms under the new number.
        Requery();
        MoveLast();
        Edit();
        SaveAlarms();
    } catch (const CException& e) {
        ReportTaskWriteFailure(e);
    }
    // change is empty when its construction threw. Reloading happens only for the outermost change
    // whose commit failed.
    if (change && !change->CommitOrShowFailure() && change->IsOutermost()) {
        ReloadAfterFailedChange();
    }
}

void SequenceSettings::ReloadAfterFailedChange() {
    // The recordsets went ahead of the stored rows (an append): they are read again. What the
    // sequence holds stays, but for the append: it may be what the database has not taken yet (the
    // gases frozen at its first measurement, a new air pressure), which a later save stores.
    const HeldSequence held = appendedFrom_.value_or(HeldSequence{row_, alarms_});
    const TaskGlobalRow global = global_;
    appendedFrom_.reset();
    // A failed reopen is ignored, so the values held are restored in any case.
    try {
        OpenTaskRows();
    } catch (const CException&) {
    }
    row_ = held.row;
    global_ = global;
    alarms_ = held.alarms;
}

void SequenceSettings::CloseTaskSequence() {
    Close();
    globalSet_.Close();
    alarmSet_.Close();
    SystemDatabase& system = GetSystemDatabase();
    // While a task change is active, the task connection stays open because that change still
    // writes on it.
    if (system.ActiveTaskChange() == nullptr) {
        system.CloseTaskConnection();
    }
}

// Rows starting at or before the record's time, in number order; the last one is taken. For
// example, with sequences starting at 08:00 and 12:00, a 10:00 record finds the first. An open
// recordset is requeried so that the new filter applies.
bool SequenceSettings::FindSequenceAt(const MeasRecord& record) {
    m_strSort = "[NumCount]";
    m_strFilter = "[StartTime] <= " + FormatOdbcTime(record.GetTime());
    if (IsOpen()) {
        Requery();
    } else {
        Open(dynaset);
    }
    if (IsEOF()) {
        return false;
    }
    MoveLast();
    LoadAlarms();
    return true;
}

void SequenceSettings::FillMonitorSetup(MonitorSetup& setup) const {
    setup.airPressure = GetSequenceAirPressure();
    setup.averagingTime = row_.rollingAvg;
    setup.samplingInterval = row_.sampleInterval;
    setup.tubeLength = GetSequenceTubeLength();
    setup.tubeFlushTime = row_.tubeTime;
    setup.chamberFlushTime = row_.chamberTime;
    // The monitor's continuous flag is the opposite of the interval-sampling bit.
    setup.continuousSampling = !IsIntervalSampling();
    setup.waterCompensation = IsWaterCompensation();
    setup.crossCompensation = IsCrossCompensation();
    setup.fixedFlushTimes = IsFixedTimeFlushing();
    setup.averaging = IsDisplayAveraging();
    FillDisplayUnits(setup);
    // Only the gas filters have channels with banks; W is filled separately below.
    for (int n = 0; n < GasFilterCount; ++n) {
        FilterChannel& channel = setup.channels[static_cast<std::size_t>(n)];
        channel.integrationTime = GetFilterIntegrationTime(n);
        channel.use = IsFilterActive(n);
        channel.selectedBank = GetActiveBank(n);
    }
    setup.water.integrationTime = GetFilterIntegrationTime(WaterFilterIndex);
    setup.water.use = IsFilterActive(WaterFilterIndex);
}
