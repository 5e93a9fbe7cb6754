#pragma once

#include "CalibrationMonitorSource.h"
#include "MonitorConnection.h"
#include "OptionalTime.h"

#include <string>

class CalibrationSequenceSettings;

// The calibration program's link to the monitor: the connection of the online program with the
// calibration forms of the connecting, the filter-configuration check, the sequence start and the
// handling of received samples. A sample is stored with its signals in microvolts and its
// temperature in degrees Celsius; every sample counts (they are dated by the PC's clock). A
// finished sequence that received data is closed with the next sequence appended.
class CalibrationConnection : public MonitorConnection, public CalibrationMonitorSource {
public:
    // The settings' messages and completion command are the calibration program's.
    CalibrationConnection(Settings settings, CalibrationSequenceSettings& sequence);

    // Connects and identifies the monitor and reads its UA numbers (once per run). When the
    // monitor does not answer: with offlineAllowed the user may work offline for the rest of the
    // run, else "Unable to get Gas Monitor Serial".
    bool EnsureConnected(bool offlineAllowed) override;
    // Loads the monitor's last stored filter configuration (once per serial number in a row). When
    // a UA number of the connected monitor differs from the stored one, the filter information is
    // read again and stored as the monitor's current banks.
    bool CheckFilterConfiguration(const std::string& serialNumber) override;
    // The UA numbers of the monitor's optical filters and its system gains (once per run).
    bool RetrieveUaNumbers();
    // Starts a calibration sequence at once with the current sequence's settings.
    void StartCalibrationSequence(OptionalTime start, OptionalTime stop);

    // CalibrationMonitorSource.
    bool IsIdentified() const override { return IsReady(); }
    const GasMonitorModel& Model() const override { return GetMonitor(); }

protected:
    std::shared_ptr<SequenceTransactionBase> CreateSequenceTransaction() override;
    void ConvertRecord(MeasRecord& record) override;
    bool IsRepeatedRecord(const MeasRecord& record) const override;
    void CloseFinishedSequence() override;

private:
    CalibrationSequenceSettings& sequence_;
};
