#pragma once

#include "CompletionTarget.h"
#include "DataLinkAdapter.h"
#include "DataLinkRs232.h"
#include "GasMonitor.h"
#include "MeasRecord.h"
#include "MonitorLink.h"
#include "MonitorLinks.h"
#include "Subject.h"
#include "TransactionDialogs.h"

#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <string>

class CORecBankSet;
class SequenceTransactionBase;

// The online program's link to the monitor: it owns the serial link, the monitor model and the
// running measurement sequence, tells its observers when its state changes, and turns the
// records the sequence receives into notifications of the hub.
//
// One object lives for the whole program run; the application makes it and reaches it through
// GetMonitorConnection. It is also the data code's monitor link (the alarm outputs reach the
// monitor's beeper and relays through it). Everything runs on the GUI thread.
class MonitorConnection : public Subject,
                          public CompletionTarget,
                          public MonitorFilterInfo,
                          public MeasurementControl,
                          public MonitorLink {
public:
    enum State : int {
        Idle = 0,
        DelayedStart = 1,
        Starting = 2,
        Active = 3,
        Stopping = 4,
        Pausing = 5,
        Paused = 6,
        Resuming = 8,
    };

    // The pause between two queued records; waits with the event loop running.
    using RecordPause = std::function<void(std::chrono::milliseconds)>;

    // The string ids of the connection's messages in the program's table; the defaults are the
    // online program's.
    struct MessageIds {
        int workOffline = 200;           // "Unable to get Gas Monitor ID\nDo you want to work offline?"
        int noMonitorSerial = 207;       // "Unable to get Gas Monitor Serial"
        int noFilterConfiguration = 211; // "Unable to load configuration from the last filter info upload"
        int communicationStop = 231;     // "Task stopped\nCommunication error"
    };

    struct Settings {
        GasMonitor::Settings monitor;
        // Read and write time-out constants of the serial link, ms.
        int linkTimeout = 10000;
        std::chrono::milliseconds recordPacing{3000};
        // Empty: a wait that keeps the Qt event loop running.
        RecordPause recordPause;
        // Where the completion command goes. Empty: the connection completes the monitor's
        // transactions itself.
        std::function<void(int commandId)> dispatch;
        // Makes the timers of a delayed start and a planned stop. Empty: timers on the Qt event
        // loop (GuiTimersQt).
        std::function<std::unique_ptr<GuiTimers>()> makeTimers;
        MessageIds messages;
    };

    MonitorConnection();
    explicit MonitorConnection(const Settings& settings);
    ~MonitorConnection() override;
    MonitorConnection(const MonitorConnection&) = delete;
    MonitorConnection& operator=(const MonitorConnection&) = delete;

    // Port from the system settings' COM port, 9600 7E1, the time-outs; the port stays closed.
    void SetupSerialLink();
    // Connects and identifies the monitor; may offer offline work.
    virtual bool EnsureConnected(bool allowOffline);
    // Reads the monitor's identification in a wait dialog (once per program run).
    bool RunMonitorIdDialog();
    // Closes the link to the monitor; the next EnsureConnected connects again.
    void DisconnectMonitor();

    bool StartSequence(std::time_t startTime, bool startSet, std::time_t stopTime, bool stopSet);
    // What every start of a sequence checks and prepares first: the identification, the task's
    // serial number against the monitor's (which the task may take), the active filters locked,
    // the optical-filter part numbers read, the gas names and molecular weights of the active
    // banks against the task's. False when one fails or the user cancels a question.
    bool PrepareSequenceStart();
    // The task's serial number against the monitor's: the user may let the task take the
    // monitor's; false when they cancel.
    bool CheckSerialNumber();
    void TogglePause();
    // Ends the sequence under way, whatever its state: a planned start is cancelled, a starting,
    // measuring or resuming sequence is stopped at the monitor, a pausing one ends once the monitor
    // has stopped, and a paused one ends at once. The sequence is closed at its last stored
    // measurement with its stop event; then the state is idle. Nothing while idle or stopping.
    void Stop();
    void StopIfMeasuring();

    // The sequence transaction's hand-over: posts the received records.
    void OnComplete(Transaction& transaction) override;

    // Loads the filter configuration of the monitor with this serial number into the model.
    virtual bool CheckFilterConfiguration(const std::string& serialNumber);

    // Fire-and-forget transactions; the first three are the monitor link's outputs.
    void SetMonitorBeep(bool on) override;
    void SetRelay1(bool on) override;
    void SetRelay2(bool on) override;
    void SendAirPressure();

    int GetState() const { return state_; }
    std::string GetStatusText() const;
    const MeasRecord& GetLastRecord() const { return lastRecord_; }
    bool HasReceivedData() const override { return hasData_ != 0; }
    bool IsOffline() const { return offline_ != 0; }
    bool IsConnected() const { return connected_ != 0; }
    bool IsReady() const { return ready_ != 0; }
    bool IsStatusWindowOpen() const { return statusWindowOpen_ != 0; }
    void SetStatusWindowOpen(bool open) { statusWindowOpen_ = open ? 1 : 0; }
    bool IsBusy() const;

    GasMonitor& GetMonitor() { return *monitor_; }
    const GasMonitor& GetMonitor() const { return *monitor_; }
    DataLinkRs232& GetSerialLink() { return serialLink_; }
    TransactionRetrievals& Retrievals() { return retrievals_; }

    // MonitorFilterInfo (the bank sets).
    bool HasMonitorIdentity() const override;
    // Reads the whole filter information from the monitor, each time it is asked for.
    bool RetrieveFilterInfo() override;
    bool FilterInfoCancelled() const override { return retrievals_.filterInfoCancelled; }
    MonitorSetup GetSetup() const override;

    // MonitorLink: the state is active.
    bool IsMeasuring() const override { return state_ == Active; }
    // MeasurementControl (closing the task): every state but idle, a pause among them.
    bool IsSequenceUnderWay() const override { return state_ != Idle; }
    // Ends the sequence (Stop) and waits, under the wait cursor and without taking keys or
    // clicks, until it has ended with its records, its stop event and the next sequence stored.
    // Called while records are being handed over further up the stack, it cannot wait: the
    // sequence then ends once that hand-over returns, and is still under way on return.
    void StopMeasurement() override;

protected:
    // What a program's form of the connection changes: the sequence transaction it runs, the
    // units a received record is stored in, whether a received record repeats the last one, and
    // how a finished sequence that received data is closed (its stop event stored and the next
    // sequence appended).
    virtual std::shared_ptr<SequenceTransactionBase> CreateSequenceTransaction();
    virtual void ConvertRecord(MeasRecord& record);
    virtual bool IsRepeatedRecord(const MeasRecord& record) const;
    virtual void CloseFinishedSequence();

    // The start once its checks are done: the state (delayed or starting), the observers told,
    // the sequence times set and the sequence transaction started.
    void LaunchSequence(std::time_t startTime, bool startSet, std::time_t stopTime, bool stopSet);
    const Settings& ConnectionSettings() const { return settings_; }
    // Whether the filter configuration of the serial number was the last to load.
    bool IsConfigurationLoaded(const std::string& serialNumber) const {
        return !checkedSerialNumber_.empty() && serialNumber == checkedSerialNumber_;
    }
    // Loads the stored filter configuration of the serial number into the bank set (a monitor not
    // known yet has its filter information read first) and remembers the serial number; false,
    // with the message, when none can be loaded.
    bool LoadStoredConfiguration(const std::string& serialNumber, CORecBankSet& bankSet);
    void SetOffline(bool offline = true) { offline_ = offline ? 1 : 0; }
    void SetReady() { ready_ = 1; }
    void SetConnected(bool connected) { connected_ = connected ? 1 : 0; }

private:
    // Every change of the state is told to the observers (the status windows) at once.
    void SetState(int state);
    void StartNewSequenceTransaction();
    void PostRecord(MeasRecord record);
    void WaitBetweenRecords();
    void OnSequenceFinished(const Transaction& transaction);
    // The sequence has ended: closed when it received data, the state idle, the hub told.
    void EndSequence();
    bool CheckGasNames();

    std::uint8_t busy_ = 0;
    std::uint8_t hasData_ = 0;
    MeasRecord lastRecord_;
    int state_ = Idle;
    std::uint8_t statusWindowOpen_ = 0;
    std::uint8_t ready_ = 0;
    std::shared_ptr<SequenceTransactionBase> sequence_;
    DataLinkRs232 serialLink_;
    DataLinkAdapter linkAdapter_;
    std::unique_ptr<GasMonitor> monitor_;
    std::string statusText_;
    std::time_t plannedStart_ = 0;
    bool plannedStartSet_ = false;
    std::uint8_t offline_ = 0;
    std::uint8_t connected_ = 0;

    Settings settings_;
    TransactionRetrievals retrievals_;
    std::string checkedSerialNumber_; // the last serial number whose filter configuration loaded
    bool processing_ = false;         // OnComplete is running further up the stack
};

// The program's one connection, or nullptr while none exists. A connection registers itself
// (and its monitor model as the set-up source and itself as the monitor link of the data code)
// when made, and unregisters when destroyed unless a later one has taken its place.
MonitorConnection* GetMonitorConnection();
