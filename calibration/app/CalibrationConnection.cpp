/*
 * Adapts the shared monitor connection to calibration. A local helper swaps in the calibration
 * program's completion command and messages before the base is built. The overrides connect and
 * identify the monitor, reconcile the stored filter configuration with the monitor's UA numbers,
 * start a sequence from the current sequence settings, and convert and close sequence data.
 * EnsureConnected comes first, since the UA numbers and the filter check read the monitor it
 * identifies.
 */
#include "CalibrationConnection.h"

#include "BankRecordsets.h"
#include "CalibrationCommands.h"
#include "CalibrationRecordUnits.h"
#include "CalibrationSequenceSettings.h"
#include "CalibrationTransactions.h"
#include "CurrentBanksStore.h"
#include "MeasurementStore.h"
#include "Messages.h"
#include "SystemDatabase.h"
#include "TransferDialogs.h"

namespace {

// Works on a copy taken by value, so the caller's settings stay as they were; every other field
// passes through unchanged.
MonitorConnection::Settings CalibrationSettings(MonitorConnection::Settings settings) {
    settings.monitor.completionCommand = CalibrationCommand::TransactionsDone;
    settings.messages.workOffline = CalibrationString::WorkOffline;
    settings.messages.noMonitorSerial = CalibrationString::NoMonitorSerial;
    settings.messages.noFilterConfiguration = CalibrationString::NoFilterConfiguration;
    settings.messages.communicationStop = CalibrationString::CommunicationStopped;
    return settings;
}

} // namespace

CalibrationConnection::CalibrationConnection(Settings settings, CalibrationSequenceSettings& sequence)
    : MonitorConnection(CalibrationSettings(std::move(settings))), sequence_(sequence) {}

bool CalibrationConnection::EnsureConnected(bool offlineAllowed) {
    // A ready offline connection returns at once only when offline work is allowed; with
    // offlineAllowed false it falls through and tries the monitor again.
    if (IsReady() && (offlineAllowed || !IsOffline())) {
        return true;
    }
    if (!IsConnected()) {
        SetConnected(GetMonitor().Connect());
    }
    // The ID dialog runs only on an open port; a failed Connect leaves identified false and leads
    // to the offline choice.
    const bool identified = IsConnected() && RunMonitorIdDialog();
    if (identified) {
        // The monitor answers again: the program no longer works offline.
        SetOffline(false);
    } else {
        if (!offlineAllowed) {
            ShowMessage(CalibrationString::NoMonitorSerial);
            return false;
        }
        if (ShowMessage(CalibrationString::WorkOffline, MessageButtons::YesNo, MessageIcon::Question) !=
            MessageAnswer::Yes) {
            return false;
        }
        SetOffline();
    }
    // Offline, the UA numbers are not read and the connection is still marked ready; online, a
    // failed read returns before SetReady, so the next call tries again.
    if (!IsOffline() && !RetrieveUaNumbers()) {
        return false;
    }
    SetReady();
    return true;
}

bool CalibrationConnection::RetrieveUaNumbers() {
    return RetrieveCalibrationUaNumbers(GetMonitor(), Retrievals());
}

bool CalibrationConnection::CheckFilterConfiguration(const std::string& serialNumber) {
    if (IsConfigurationLoaded(serialNumber)) {
        return true;
    }
    GasMonitor& monitor = GetMonitor();
    CORecBankSet bankSet;
    if (!LoadStoredConfiguration(serialNumber, bankSet)) {
        return false;
    }
    if (!IsOffline()) {
        // Only the first filter whose UA number differs triggers the message and one re-read, and
        // break ends the loop; if the re-read fails, the stored setup is still applied below.
        for (int filter = 0; filter < GasFilterCount; ++filter) {
            const auto index = static_cast<std::size_t>(filter);
            if (monitor.Setup().channels[index].uaNumber.View() ==
                bankSet.BankSetSetup().channels[index].uaNumber.View()) {
                continue;
            }
            ShowMessage(CalibrationString::FilterConfigurationChanged);
            if (RetrieveFilterInfo()) {
                SaveCurrentBanks(monitor);
                bankSet.SetBankSetSetup(monitor.GetSetup());
            }
            break;
        }
    }
    monitor.SetSetup(bankSet.BankSetSetup());
    return true;
}

void CalibrationConnection::StartCalibrationSequence(OptionalTime start, OptionalTime stop) {
    GasMonitor& monitor = GetMonitor();
    MonitorSetup setup = monitor.GetSetup();
    sequence_.FillMonitorSetup(setup);
    monitor.SetSetup(setup);
    LaunchSequence(start.time, start.IsSet(), stop.time, stop.IsSet());
}

std::shared_ptr<SequenceTransactionBase> CalibrationConnection::CreateSequenceTransaction() {
    return CreateCalibrationSequenceTransaction(GetMonitor(), *this,
                                                ConnectionSettings().monitor.sequenceTiming);
}

void CalibrationConnection::ConvertRecord(MeasRecord& record) {
    ToStoredCalibrationUnits(record, GetSystemDatabase().GetTemperatureUnit());
}

bool CalibrationConnection::IsRepeatedRecord(const MeasRecord&) const {
    return false;
}

void CalibrationConnection::CloseFinishedSequence() {
    GetMeasurementStore().CloseSequence(&sequence_);
}
