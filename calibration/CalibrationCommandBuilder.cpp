/*
 * Turns calibration jobs into entries of a transaction's command list: bank downloads, the
 * settings download, the start of a calibration measurement and one sampling pass. Each bank write
 * is bound with its value read from the monitor model while the list is built. It runs later
 * through a CalibrationProtocol made over the model's MonitorProtocol, after asking the write
 * gate. CopyCalibrationValuesToBank is the model-side step that fills a bank from the working
 * values, so a download queued after it sends those values. The bits of the flags word choose
 * which transfer kinds go out.
 */
#include "CalibrationCommandBuilder.h"

#include "BoundCommand.h"
#include "CalibrationProtocol.h"
#include "CommandTargets.h"
#include "GasMonitorModel.h"
#include "MeasRecord.h"
#include "SampleQueryHelper.h"
#include "SequenceTransactionBase.h"

#include <functional>

namespace {

// The execution state that RetryQuery is given to wait for once the calibration measurement has
// been started.
constexpr int CalibrationMeasuringState = 9;

// True when any bit of kind is set in flags; for example flags 5 carries ZeroPoint (1) and Span
// (4) but not Humidity (2).
bool Carries(int flags, int kind) {
    return (flags & kind) != 0;
}

} // namespace

void CalibrationCommandBuilder::QueueCalibrationDownload(int filter, int bank, int flags) {
    // The water filter has no banks, so its download ignores bank and goes through the water-only
    // writer, which knows only the zero point and span bits.
    if (filter == WaterFilterIndex) {
        QueueWaterDownload(flags);
        return;
    }
    MonitorProtocol& protocol = builder_.Targets().protocol;
    const FilterBank& values = builder_.Targets().model.Bank(filter, bank);
    // Each write runs on a protocol of its own over the model's protocol.
    const auto write = [&](auto operation, auto... args) {
        // protocol is captured by reference and must outlive the list; the gate, operation,
        // filter, bank and values are copied into the job, so later edits of the model do not
        // change what is sent. An empty gate lets every write through; a gate returning false
        // skips only this one write, and the rest of the list still runs.
        builder_.Add(BindCall([&protocol, gate = mayWrite_, operation, filter, bank, args...] {
            if (gate && !gate()) {
                return;
            }
            CalibrationProtocol calibration(protocol);
            (calibration.*operation)(filter, bank, args...);
        }));
    };
    using P = CalibrationProtocol;
    // A factor and its date are queued together, factor first, just as CopyCalibrationValuesToBank
    // stores them as a pair.
    if (Carries(flags, TransferKind::ZeroPoint)) {
        write(&P::WriteOffsetFactor, values.offsetFactor);
        write(&P::WriteZeroDate, values.zeroDate);
    }
    if (Carries(flags, TransferKind::Humidity)) {
        write(&P::WriteHumidityFactor, values.humidityFactor);
        write(&P::WriteHumidityDate, values.humidityDate);
    }
    if (Carries(flags, TransferKind::Span)) {
        // The flag is sent as a bool, so any non-zero twoPointSpan counts as a two-point span;
        // both span factors are written whatever the flag says.
        write(&P::WriteTwoPointFlag, values.twoPointSpan != 0);
        write(&P::WriteSpanFactor1, values.spanFactor1);
        write(&P::WriteSpanFactor2, values.spanFactor2);
        // Taken now as every other value: the model's bank may be put back while a write that a
        // cancelled transfer had begun still runs.
        write(&P::WriteGasName, values.gasName.Str());
        write(&P::WriteConcentrationLow, values.concentrationLow);
        write(&P::WriteConcentrationHigh, values.concentrationHigh);
        write(&P::WriteMolWeight, values.molecularWeight);
        write(&P::WriteSpanDate, values.spanDate);
    }
    if (Carries(flags, TransferKind::Cross)) {
        // One write per other gas filter: for filter 2 the factors for 0, 1, 3 and 4 go out, the
        // filter's own entry is never sent, and the date follows them.
        for (int other = 0; other < GasFilterCount; ++other) {
            if (other != filter) {
                write(&P::WriteCrossFactor, other, values.crossFactors[static_cast<std::size_t>(other)]);
            }
        }
        write(&P::WriteCrossDate, values.crossDate);
    }
    builder_.AddMessageCheck();
}

// Same gate and capture rules as the bank writes, but the water writes pass only the value, with
// no filter or bank; the humidity and cross bits are ignored here.
void CalibrationCommandBuilder::QueueWaterDownload(int flags) {
    MonitorProtocol& protocol = builder_.Targets().protocol;
    const WaterCalibration& water = builder_.Targets().model.Water().calibration;
    const auto write = [&](auto operation, auto value) {
        builder_.Add(BindCall([&protocol, gate = mayWrite_, operation, value] {
            if (gate && !gate()) {
                return;
            }
            CalibrationProtocol calibration(protocol);
            (calibration.*operation)(value);
        }));
    };
    using P = CalibrationProtocol;
    if (Carries(flags, TransferKind::ZeroPoint)) {
        write(&P::WriteWaterOffsetFactor, water.offsetFactor);
        write(&P::WriteWaterZeroDate, water.zeroDate);
    }
    if (Carries(flags, TransferKind::Span)) {
        write(&P::WriteWaterSpanFactor1, water.spanFactor);
        write(&P::WriteWaterSpanDate, water.spanDate);
    }
    builder_.AddMessageCheck();
}

// Every bank of every gas filter, then water with bank 0; each QueueCalibrationDownload call adds
// its own message check, so the list holds one check per bank plus one for water.
void CalibrationCommandBuilder::QueueAllBanksDownload() {
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            QueueCalibrationDownload(filter, bank, TransferKind::All);
        }
    }
    QueueCalibrationDownload(WaterFilterIndex, 0, TransferKind::All);
}

// Sends the model's setup as it stands when the list is built. Cross and water compensation, MM
// and display averaging are always sent as off for the calibration run.
void CalibrationCommandBuilder::AddDownloadSettings() {
    using P = MonitorProtocol;
    MonitorProtocol& protocol = builder_.Targets().protocol;
    const MonitorSetup& setup = builder_.Targets().model.Setup();
    const auto add = [&](auto operation, auto... args) { builder_.Add(Bind(protocol, operation, args...)); };
    add(&P::SendLengthUnit, setup.lengthUnit);
    add(&P::SendHumidityUnit, setup.humidityUnit);
    add(&P::SendPressureUnit, setup.pressureUnit);
    add(&P::SendTemperatureUnit, setup.temperatureUnit);
    add(&P::SendConcentrationUnit, setup.concentrationUnit);
    add(&P::SetAirPressure, setup.airPressure);
    add(&P::SetCrossCompensation, false);
    add(&P::SetWaterCompensation, false);
    add(&P::SetContinuousSampling, setup.continuousSampling != 0);
    add(&P::SetSamplingInterval, setup.samplingInterval);
    add(&P::SetNormTemperature, setup.normTemperature);
    add(&P::SetClock);
    add(&P::SetMM, false);
    add(&P::SetFixedFlushTime, setup.fixedFlushTimes != 0);
    // With fixed flush times the chamber and tube flush times are sent; otherwise only the tube
    // length is sent.
    if (setup.fixedFlushTimes != 0) {
        add(&P::SetChamberFlushTime, setup.chamberFlushTime);
        add(&P::SetTubeFlushTime, setup.tubeFlushTime);
    } else {
        add(&P::SetTubeLength, setup.tubeLength);
    }
    add(&P::SetDisplayAveraging, false);
    // Bank selection and integration time go only to filters marked in use; an unused filter gets
    // just its use flag. The water filter has no bank to select.
    for (int channel = 0; channel < GasFilterCount; ++channel) {
        const FilterChannel& values = setup.channels[static_cast<std::size_t>(channel)];
        add(&P::SetUseFilter, channel, values.use != 0);
        if (values.use != 0) {
            add(&P::SelectBank, channel, values.selectedBank);
            add(&P::SetIntegrationTime, channel, values.integrationTime);
        }
    }
    add(&P::SetUseFilter, WaterFilterIndex, setup.water.use != 0);
    if (setup.water.use != 0) {
        add(&P::SetIntegrationTime, WaterFilterIndex, setup.water.integrationTime);
    }
    builder_.AddMessageCheck();
}

// Order matters: the service request is enabled, samples already waiting are read with the
// calibration reader and dropped, and only then is the measurement started, so the first queued
// sample belongs to this run; the wait for state 9 follows the start.
void CalibrationCommandBuilder::AddSequenceStart() {
    MonitorProtocol& protocol = builder_.Targets().protocol;
    builder_.Add(Bind(protocol, &MonitorProtocol::SetServiceRequest, 1, 1));
    builder_.AddDiscardReadySamples(
        [&protocol](MeasRecord& record) { CalibrationProtocol(protocol).ReadCalibrationSample(record); });
    builder_.Add(BindCall([&protocol] { CalibrationProtocol(protocol).StartCalibrationMeasurement(); }));
    builder_.Add(
        Bind(builder_.Targets().sampleQuery, &SampleQueryHelper::RetryQuery, CalibrationMeasuringState));
    builder_.AddMessageCheck();
    builder_.AddClearRunnerList();
}

// One sampling pass. The service-request memory is read into the helper's flag word by reference,
// so the later jobs see the value read at run time, not at build time. The transaction is held by
// reference and must outlive the list.
void CalibrationCommandBuilder::AddSample(SequenceTransactionBase& transaction) {
    MonitorProtocol& protocol = builder_.Targets().protocol;
    SampleQueryHelper& helper = builder_.Targets().sampleQuery;
    builder_.Add(Bind(protocol, &MonitorProtocol::QueryServiceRequestMemory, 1, std::ref(helper.FlagWord())));
    builder_.Add(Bind(helper, &SampleQueryHelper::QueryServiceRequestIfFlagged, 1));
    builder_.Add(BindCall([&protocol, &helper, &transaction] {
        // Bit 0 clear means no calibration sample is ready on this pass, so nothing is read or
        // queued.
        if ((helper.FlagWord() & 1) == 0) {
            return;
        }
        MeasRecord record;
        CalibrationProtocol(protocol).ReadCalibrationSample(record);
        transaction.QueueRecord(record);
    }));
    builder_.AddClearRunnerList();
}

// Only the model is changed here and nothing is sent; a later download of the same bank sends
// these values.
void CopyCalibrationValuesToBank(GasMonitorModel& model, int filter, int bank, int flags) {
    const CalibrationValues& working = model.GetCalibrationValues();
    // For the water filter the bank argument is ignored, and so are the humidity and cross bits.
    if (filter == WaterFilterIndex) {
        WaterCalibration& water = model.Water().calibration;
        // A factor travels with its date, so the monitor never holds a new factor under an old date.
        if (Carries(flags, TransferKind::ZeroPoint)) {
            water.offsetFactor = working.water.offsetFactor;
            water.zeroDate = working.water.zeroDate;
        }
        if (Carries(flags, TransferKind::Span)) {
            water.spanFactor = working.water.spanFactor;
            water.spanDate = working.water.spanDate;
        }
        return;
    }
    const FilterBank& from = working.banks.at(static_cast<std::size_t>(filter));
    FilterBank& to = model.Bank(filter, bank);
    if (Carries(flags, TransferKind::ZeroPoint)) {
        to.offsetFactor = from.offsetFactor;
        to.zeroDate = from.zeroDate;
    }
    if (Carries(flags, TransferKind::Humidity)) {
        to.humidityFactor = from.humidityFactor;
        to.humidityDate = from.humidityDate;
    }
    if (Carries(flags, TransferKind::Span)) {
        to.twoPointSpan = from.twoPointSpan;
        to.spanFactor1 = from.spanFactor1;
        to.spanFactor2 = from.spanFactor2;
        to.concentrationLow = from.concentrationLow;
        to.concentrationHigh = from.concentrationHigh;
        to.gasName = from.gasName;
        to.molecularWeight = from.molecularWeight;
        to.spanDate = from.spanDate;
    }
    if (Carries(flags, TransferKind::Cross)) {
        // The whole cross-factor array is copied, including the filter's own entry, which the
        // download never sends.
        to.crossFactors = from.crossFactors;
        to.crossDate = from.crossDate;
    }
}
