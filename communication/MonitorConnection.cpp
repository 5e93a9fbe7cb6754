/*
 * Connects the program to the gas monitor and runs the measurement sequence. It owns the serial
 * link, the adapter over it and the GasMonitor, which is built with a Qt hand-over and Qt timers
 * unless the settings supply others. It registers itself as the global link, setup source and
 * COM-port listener. EnsureConnected connects and identifies the monitor, or lets the user work
 * offline. StartSequence checks the serial number and gas data, saves the sequence, pushes the
 * setup and starts a sequence transaction with this object as its completion target. OnComplete
 * passes records one at a time to the notification hub and moves state_ among Idle, DelayedStart,
 * Starting, Active, Pausing, Paused, Resuming and Stopping.
 */
#include "MonitorConnection.h"

#include "BankRecordsets.h"
#include "COException.h"
#include "CurrentSequence.h"
#include "GuiHandOverQt.h"
#include "GuiTimersQt.h"
#include "MeasurementStore.h"
#include "Messages.h"
#include "MonitorSetupSource.h"
#include "NotificationHub.h"
#include "ReceivedValues.h"
#include "SequenceTransaction.h"
#include "SystemDatabase.h"
#include "TextTable.h"
#include "TypedKeys.h"
#include "WaitCursor.h"

#include <QEventLoop>
#include <QTimer>

namespace {

// Ids of texts in the string table, used with LoadStringText and ShowMessage.
constexpr int IdleTextId = 168;
constexpr int ActiveTextId = 169;
constexpr int DelayedStartTextId = 170;
constexpr int StartingTextId = 172;
constexpr int StoppingTextId = 173;
constexpr int WrongSerialTextId = 198;
constexpr int GasNameMismatchTextId = 208;
constexpr int MolWeightMismatchTextId = 209;
constexpr int GasInfoReloadTextId = 57654;

// How often StopMeasurement checks whether the sequence has reached Idle.
constexpr std::chrono::milliseconds SequenceEndCheckPeriod{20};

// Serial-line settings applied by SetupSerialLink.
constexpr int BaudRate = 9600;
constexpr int DataBits = 7;
constexpr int EvenParity = 2;
constexpr int OneStopBit = 1;

// Set by the constructor and cleared only by the instance it points to; GetMonitorConnection
// returns it.
MonitorConnection* g_instance = nullptr;

// The pause between two handed-over records: the windows go on drawing, but no key or click is
// taken until the records are handed over (a command such as Close must not run in the middle).
void WaitWithEventLoop(std::chrono::milliseconds pause) {
    QEventLoop loop;
    QTimer::singleShot(pause, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::string TrimTrailingBlanks(std::string text) {
    // Stops before the last non-blank character, so "CO2  " becomes "CO2". When the text is all
    // blanks, npos + 1 wraps to 0 and the result is empty.
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

MonitorConnection::MonitorConnection() : MonitorConnection(Settings()) {}

MonitorConnection::MonitorConnection(const Settings& settings)
    : linkAdapter_(serialLink_), settings_(settings) {
    std::function<void(int)> dispatch = settings_.dispatch;
    if (!dispatch) {
        // The default dispatch runs the completed transactions only for the monitor's completion
        // command and ignores every other id. It also does nothing once monitor_ has been reset.
        dispatch = [this](int commandId) {
            if (monitor_ && commandId == settings_.monitor.completionCommand) {
                monitor_->ProcessCompletedTransactions();
            }
        };
    }
    // makeTimers, when set, replaces the Qt timers.
    std::unique_ptr<GuiTimers> timers =
        settings_.makeTimers ? settings_.makeTimers() : std::make_unique<GuiTimersQt>();
    monitor_ =
        std::make_unique<GasMonitor>(linkAdapter_, std::make_unique<GuiHandOverQt>(std::move(dispatch)),
                                     std::move(timers), settings_.monitor);
    // The setup source points into monitor_, so it can only be registered once monitor_ exists.
    SetMonitorSetupSource(&monitor_->Setup());
    SetMonitorLink(this);
    // A port chosen later (the Communication dialog) reaches the link's settings at once.
    GetSystemDatabase().SetComPortListener([this](int index) { serialLink_.SetPortIndex(index); });
    g_instance = this;
}

MonitorConnection::~MonitorConnection() {
    // Each global is cleared only while it still points at this object, so registrations made by a
    // newer instance stay in place.
    if (g_instance == this) {
        g_instance = nullptr;
        GetSystemDatabase().SetComPortListener({});
    }
    if (&GetMonitorSetup() == &monitor_->Setup()) {
        SetMonitorSetupSource(nullptr);
    }
    if (GetMonitorLink() == this) {
        SetMonitorLink(nullptr);
    }
    // The monitor is disconnected before the pending clients are discarded and before sequence_
    // and monitor_ are released, in that order. The serial link is closed last.
    if (monitor_->IsConnected()) {
        monitor_->Disconnect();
    }
    SelfDeletingClient::DiscardAll(*monitor_);
    sequence_.reset();
    monitor_.reset();
    if (serialLink_.IsOpen()) {
        serialLink_.Close();
    }
}

MonitorConnection* GetMonitorConnection() {
    return g_instance;
}

void MonitorConnection::SetupSerialLink() {
    serialLink_.SetPortIndex(GetSystemDatabase().GetComPortIndex());
    serialLink_.SetBaudRate(BaudRate);
    serialLink_.SetByteSize(DataBits);
    serialLink_.SetParity(EvenParity);
    serialLink_.SetStopBits(OneStopBit);
    serialLink_.SetTimeouts(settings_.linkTimeout, settings_.linkTimeout);
}

bool MonitorConnection::EnsureConnected(bool allowOffline) {
    // Once ready_ is set, this returns at once: an online connection serves both kinds of call,
    // while an offline one serves only calls that allow offline work. For example, after the user
    // chose offline, a call with allowOffline false tries Connect again.
    if (ready_ != 0 && (allowOffline || offline_ == 0)) {
        return true;
    }
    if (connected_ == 0) {
        {
            // Without a monitor the attempt waits out the link's time-out.
            WaitCursor wait;
            connected_ = monitor_->Connect() ? 1 : 0;
        }
        // Keys typed during the blocking attempt are dropped.
        DiscardTypedKeys();
    }
    // A connected monitor that fails identification falls through to the offline question or the
    // error message.
    if (connected_ != 0 && RunMonitorIdDialog()) {
        ready_ = 1;
        offline_ = 0;
        return true;
    }
    if (allowOffline) {
        if (ShowMessage(settings_.messages.workOffline, MessageButtons::YesNo, MessageIcon::Question) !=
            MessageAnswer::Yes) {
            return false;
        }
        offline_ = 1;
        ready_ = 1;
        return true;
    }
    ShowMessage(settings_.messages.noMonitorSerial);
    return false;
}

bool MonitorConnection::RunMonitorIdDialog() {
    return RetrieveMonitorId(*monitor_, retrievals_);
}

void MonitorConnection::DisconnectMonitor() {
    if (monitor_->IsConnected()) {
        monitor_->Disconnect();
    }
    connected_ = 0;
    ready_ = 0;
}

bool MonitorConnection::StartSequence(std::time_t startTime, bool startSet, std::time_t stopTime,
                                      bool stopSet) {
    // plannedStart_ is set before the checks run, and LaunchSequence sets it again.
    plannedStart_ = startTime;
    plannedStartSet_ = startSet;
    if (!PrepareSequenceStart()) {
        return false;
    }
    // The sequence is saved before the monitor setup is filled from it and sent.
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    sequence.SetOfflineSequence(false);
    // Kept when the database does not take it: its first measurement stores it then.
    GetMeasurementStore().SaveSequence(sequence);
    MonitorSetup setup = monitor_->GetSetup();
    sequence.FillMonitorSetup(setup);
    monitor_->SetSetup(setup);
    LaunchSequence(startTime, startSet, stopTime, stopSet);
    return true;
}

void MonitorConnection::LaunchSequence(std::time_t startTime, bool startSet, std::time_t stopTime,
                                       bool stopSet) {
    plannedStart_ = startTime;
    plannedStartSet_ = startSet;
    hasData_ = 0;
    // A start time that is set and in the future gives DelayedStart. A set start time that has
    // already passed, or none at all, gives Starting.
    SetState(startSet && startTime > std::time(nullptr) ? DelayedStart : Starting);
    monitor_->SetSequenceTimes(startTime, startSet, stopTime, stopSet);
    StartNewSequenceTransaction();
}

bool MonitorConnection::PrepareSequenceStart() {
    if (!RunMonitorIdDialog() || !CheckSerialNumber()) {
        return false;
    }
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    for (int filter = 0; filter <= GasFilterCount; ++filter) {
        if (sequence.IsFilterActive(filter)) {
            sequence.LockFilter(filter, true);
        }
    }
    // Failing to read the UA numbers shows the reload text and cancels the start.
    if (!RetrieveUaNumbers(*monitor_, retrievals_)) {
        ShowMessage(GasInfoReloadTextId);
        return false;
    }
    return CheckGasNames();
}

bool MonitorConnection::CheckSerialNumber() {
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    const std::string monitorSerial = monitor_->Setup().serialNumber.Str();
    if (monitorSerial == sequence.GetTaskSerialNum()) {
        return true;
    }
    // Cancel stops the start; OK adopts the monitor's serial number into the sequence.
    if (ShowMessage(WrongSerialTextId, MessageButtons::OkCancel, MessageIcon::Warning) ==
        MessageAnswer::Cancel) {
        return false;
    }
    sequence.SetTaskSerialNum(monitorSerial);
    return true;
}

bool MonitorConnection::CheckGasNames() {
    SequenceSettings& sequence = GetCurrentSequence().Settings();
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        const int activeBank = sequence.GetActiveBank(filter);
        // A filter without a bank ("none") has no gas to compare.
        if (!sequence.IsFilterActive(filter) || activeBank < 0 || activeBank >= BanksPerFilter) {
            continue;
        }
        const FilterBank& bank = monitor_->Bank(filter, activeBank);
        const std::string gasName = TrimTrailingBlanks(bank.gasName.Str());
        // An empty bank name, or one starting with '_', is not compared.
        if (gasName.empty() || gasName.front() == '_') {
            continue;
        }
        // On each mismatch the user can cancel the start; OK takes the monitor's value into the
        // sequence.
        if (gasName != sequence.GetFilterGasName(filter)) {
            if (ShowMessage(GasNameMismatchTextId, MessageButtons::OkCancel) == MessageAnswer::Cancel) {
                return false;
            }
            sequence.SetFilterGasName(filter, gasName);
        }
        if (bank.molecularWeight != sequence.GetFilterMolWeight(filter)) {
            if (ShowMessage(MolWeightMismatchTextId, MessageButtons::OkCancel) == MessageAnswer::Cancel) {
                return false;
            }
            sequence.SetFilterMolWeight(filter, bank.molecularWeight);
        }
    }
    return true;
}

void MonitorConnection::StartNewSequenceTransaction() {
    // The new transaction replaces the owned one, and the old one stays alive only through other
    // owners, such as the copy OnComplete keeps.
    sequence_ = CreateSequenceTransaction();
    // Working offline the sequence ends at once with the communication error.
    monitor_->StartTransaction(*sequence_);
}

std::shared_ptr<SequenceTransactionBase> MonitorConnection::CreateSequenceTransaction() {
    return monitor_->CreateSequenceTransaction(*this);
}

void MonitorConnection::TogglePause() {
    // From Paused, a new transaction resumes the sequence. Any other state moves to Pausing and
    // asks the running transaction to stop, and OnSequenceFinished then turns Pausing into Paused.
    if (state_ == Paused) {
        SetState(Resuming);
        StartNewSequenceTransaction();
        return;
    }
    SetState(Pausing);
    if (sequence_) {
        sequence_->Stop();
    }
}

void MonitorConnection::Stop() {
    // Idle and Stopping fall through to the default and leave everything as it is.
    switch (state_) {
    case DelayedStart:
    case Starting:
    case Active:
    case Resuming:
        SetState(Stopping);
        sequence_->Stop();
        break;
    case Pausing:
        // The monitor is being stopped already: once it has, the sequence ends as a stopped one.
        SetState(Stopping);
        break;
    case Paused:
        // The monitor stands still and nothing is being read: the sequence ends here.
        SetState(Stopping);
        EndSequence();
        break;
    default:
        break;
    }
}

void MonitorConnection::StopMeasurement() {
    Stop();
    // Returns at once when already Idle, or when called from within OnComplete's record loop.
    // Waiting there would hold up the outer OnComplete, which ends the sequence.
    if (processing_ || state_ == Idle) {
        return;
    }
    WaitCursor wait;
    // Windows keep drawing while user input is held back, until state_ reaches Idle.
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, &loop, [this, &loop] {
        if (state_ == Idle) {
            loop.quit();
        }
    });
    check.start(SequenceEndCheckPeriod);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void MonitorConnection::StopIfMeasuring() {
    // Only the Active state stops the transaction here; the state itself is not changed.
    if (state_ == Active) {
        sequence_->Stop();
    }
}

void MonitorConnection::OnComplete(Transaction& transaction) {
    auto& sequence = static_cast<SequenceTransactionBase&>(transaction);
    // Keeps the transaction alive should a nested call replace the owned one.
    const std::shared_ptr<Transaction> keep = transaction.shared_from_this();

    // The first completion in the Measuring phase moves a starting sequence to Active. Only a
    // fresh start, not a resume, posts NotifySequenceStarted.
    if (sequence.GetPhase() == SequenceTransactionBase::Measuring) {
        if (state_ == Resuming) {
            SetState(Active);
        } else if (state_ == DelayedStart || state_ == Starting) {
            SetState(Active);
            GetNotificationHub().Post(NotifySequenceStarted);
        }
    }

    // WaitBetweenRecords runs an event loop in which further completions can arrive, and this flag
    // sends them back here without handling them.
    if (processing_) {
        // The call further up the stack takes these records, and sees whether the transaction
        // has finished once it has taken them.
        return;
    }
    processing_ = true;
    // Clears processing_ and busy_ on every way out, including an exception from PostRecord.
    struct ProcessingGuard {
        bool& flag;
        std::uint8_t& busy;
        ~ProcessingGuard() {
            flag = false;
            busy = 0;
        }
    } guard{processing_, busy_};

    while (sequence.GetPendingCount() > 0) {
        MeasRecord record = sequence.PopRecord();
        // The monitor keeps only its latest sample, which a repeated or slow pass reads again.
        if (IsRepeatedRecord(record)) {
            continue;
        }
        PostRecord(std::move(record));
        // busy_ stays 1 while more records wait, so IsBusy reports the pause between them.
        busy_ = sequence.GetPendingCount() > 0 ? 1 : 0;
        if (busy_ != 0) {
            WaitBetweenRecords();
        }
    }
    busy_ = 0;

    if (transaction.IsCompleted()) {
        OnSequenceFinished(transaction);
    }
}

bool MonitorConnection::IsRepeatedRecord(const MeasRecord& record) const {
    // hasData_ is 0 after each launch, so the first record of a sequence is never taken for a
    // repeat.
    return hasData_ != 0 && record.GetTime() == lastRecord_.GetTime();
}

void MonitorConnection::PostRecord(MeasRecord record) {
    // Conversion comes before storing, so lastRecord_ and the posted record hold the converted
    // values.
    ConvertRecord(record);
    hasData_ = 1;
    lastRecord_ = record;
    GetNotificationHub().PostWithRecord(NotifyNewMeasurement, record);
}

void MonitorConnection::ConvertRecord(MeasRecord& record) {
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    const GlobalSettings& global = GetSystemDatabase().GetGlobalSettings();
    ReceivedValueConditions conditions;
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        // Each gas filter's molecular weight comes from the sequence, and both temperatures are
        // the global norm temperature.
        conditions.molecularWeights[static_cast<std::size_t>(filter)] = sequence.GetFilterMolWeight(filter);
    }
    conditions.gasTemperature = global.normTemperature;
    conditions.waterTemperature = global.normTemperature;
    conditions.temperatureUnit = global.temperatureUnit;
    ConvertReceivedValues(record, conditions);
}

void MonitorConnection::WaitBetweenRecords() {
    // A recordPause hook, when set, replaces the event-loop wait.
    if (settings_.recordPause) {
        settings_.recordPause(settings_.recordPacing);
    } else {
        WaitWithEventLoop(settings_.recordPacing);
    }
}

void MonitorConnection::OnSequenceFinished(const Transaction& transaction) {
    // A paused sequence stays open. Paused and Idle need nothing more, and every other state ends
    // the sequence.
    if (state_ == Pausing) {
        SetState(Paused);
    } else if (state_ != Paused && state_ != Idle) {
        EndSequence();
    }
    // The stop message comes after the state change, so windows already show the new state.
    if (transaction.IsAborted()) {
        ShowMessage(settings_.messages.communicationStop);
    }
}

void MonitorConnection::EndSequence() {
    // The store closes the sequence only when at least one record was posted.
    if (hasData_ != 0) {
        CloseFinishedSequence();
    }
    hasData_ = 0;
    SetState(Idle);
    GetNotificationHub().Post(NotifySequenceStopped);
}

void MonitorConnection::CloseFinishedSequence() {
    // The records still waiting, the stop event, the sequence saved and the next one appended:
    // one change.
    GetMeasurementStore().CloseSequence(&GetCurrentSequence().Settings());
}

bool MonitorConnection::CheckFilterConfiguration(const std::string& serialNumber) {
    if (IsConfigurationLoaded(serialNumber)) {
        return true;
    }
    // Only when no configuration is loaded for this serial number is the stored one read and its
    // setup given to the monitor.
    CORecBankSet bankSet;
    if (!LoadStoredConfiguration(serialNumber, bankSet)) {
        return false;
    }
    monitor_->SetSetup(bankSet.BankSetSetup());
    return true;
}

bool MonitorConnection::LoadStoredConfiguration(const std::string& serialNumber, CORecBankSet& bankSet) {
    bankSet.SetBankSetSetup(monitor_->GetSetup());
    bool loaded = false;
    // A CException while loading counts as not loaded and shows the same message.
    try {
        loaded = bankSet.LoadCurrentBanks(serialNumber, *this);
    } catch (const CException&) {
        loaded = false;
    }
    if (!loaded) {
        ShowMessage(settings_.messages.noFilterConfiguration);
        return false;
    }
    // The serial number is remembered only after a successful load.
    checkedSerialNumber_ = serialNumber;
    return true;
}

void MonitorConnection::SetMonitorBeep(bool on) {
    // Each of these launches one transaction through SelfDeletingClient. The value is captured by
    // copy at the time of the call.
    SelfDeletingClient::Launch(*monitor_, [on](GasMonitor& monitor, CompletionTarget& target) {
        return monitor.CreateMonitorAlarmTransaction(target, on);
    });
}

void MonitorConnection::SetRelay1(bool on) {
    SelfDeletingClient::Launch(*monitor_, [on](GasMonitor& monitor, CompletionTarget& target) {
        return monitor.CreateRelayTransaction(target, 1, on);
    });
}

void MonitorConnection::SetRelay2(bool on) {
    SelfDeletingClient::Launch(*monitor_, [on](GasMonitor& monitor, CompletionTarget& target) {
        return monitor.CreateRelayTransaction(target, 2, on);
    });
}

void MonitorConnection::SendAirPressure() {
    // The air pressure is read from the sequence now, not when the transaction runs.
    const float airPressure = GetCurrentSequence().Settings().GetSequenceAirPressure();
    SelfDeletingClient::Launch(*monitor_, [airPressure](GasMonitor& monitor, CompletionTarget& target) {
        return monitor.CreateAirPressureTransaction(target, airPressure);
    });
}

std::string MonitorConnection::GetStatusText() const {
    switch (state_) {
    case Idle:
        return LoadStringText(IdleTextId);
    case DelayedStart:
        // The delayed-start text is built in SetState together with the planned start time.
        // Pausing, Paused and Resuming get NotAvailableText.
        return statusText_;
    case Starting:
        return LoadStringText(StartingTextId);
    case Active:
        return LoadStringText(ActiveTextId);
    case Stopping:
        return LoadStringText(StoppingTextId);
    default:
        return NotAvailableText;
    }
}

bool MonitorConnection::IsBusy() const {
    // Also busy while Active when the sequence transaction holds records not yet taken.
    return busy_ != 0 || (state_ == Active && sequence_ && sequence_->GetPendingCount() > 0);
}

bool MonitorConnection::HasMonitorIdentity() const {
    return retrievals_.monitorId;
}

bool MonitorConnection::RetrieveFilterInfo() {
    // What is then stored as read must be what the monitor holds now, also when a bank was
    // changed at the monitor since an earlier read of this run.
    retrievals_.filterInfo = false;
    return ::RetrieveFilterInfo(*monitor_, retrievals_);
}

MonitorSetup MonitorConnection::GetSetup() const {
    return monitor_->GetSetup();
}

void MonitorConnection::SetState(int state) {
    state_ = state;
    // Only DelayedStart rebuilds statusText_, from plannedStart_, so StartSequence and
    // LaunchSequence set that time before they set the state.
    if (state == DelayedStart) {
        MeasRecord planned;
        planned.SetTime(plannedStart_);
        statusText_ = LoadStringText(DelayedStartTextId) + planned.GetTimeText();
    }
    // Listeners are told of every call, even when the state stays the same.
    NotifyAll();
}
