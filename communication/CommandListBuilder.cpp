/*
 * Appends bound monitor commands to a command list, binding each protocol operation to the model
 * field its reply fills or the value it sends. Nothing runs while building: plain arguments are
 * copied now, while std::ref locations are written when the command runs. The model, protocol,
 * runner and sample helper must therefore outlive the list. Most groups include a message check on
 * the runner, and the sequence start, stop and sample groups end by clearing the runner's list.
 */
#include "CommandListBuilder.h"

#include "BoundCommand.h"
#include "CommandList.h"
#include "CommandRunner.h"
#include "GasMonitorModel.h"
#include "MonitorProtocol.h"
#include "SampleQueryHelper.h"
#include "SequenceTransactionBase.h"

#include <functional>

namespace {

// The monitor value indexes that AddReadMonitorValues reads, in this order.
constexpr int MonitorValueIndexes[] = {1, 4, 6, 10};
// Subtracted from the planned start to give a sample transaction's reference time; CurrentTimeLead
// is subtracted from the protocol's current time when no start is planned.
constexpr std::time_t PlannedStartLead = 3600;
constexpr std::time_t CurrentTimeLead = 600;

} // namespace

void CommandListBuilder::Add(std::unique_ptr<BoundCommand> command) {
    list_.AddCommand(std::move(command));
}

void CommandListBuilder::AddMessageCheck() {
    // The message is bound by reference, so CheckMessage sees the model's message as the preceding
    // commands left it when the check runs.
    Add(Bind(targets_.runner, &CommandRunner::CheckMessage, std::ref(targets_.model.Message())));
}

void CommandListBuilder::AddClearRunnerList() {
    Add(Bind(targets_.runner, &CommandRunner::ClearRunnerList));
}

void CommandListBuilder::AddReadIdentification() {
    MonitorSetup& setup = targets_.model.Setup();
    // The model, serial number and version fields of the setup are filled only when the command
    // runs.
    Add(Bind(targets_.protocol, &MonitorProtocol::ReadIdentification, std::ref(setup.model),
             std::ref(setup.serialNumber), std::ref(setup.version)));
    AddMessageCheck();
}

void CommandListBuilder::AddCheckMessage() {
    AddMessageCheck();
}

void CommandListBuilder::AddReadUaNumbers() {
    GasMonitorModel& model = targets_.model;
    for (int channel = 0; channel < GasFilterCount; ++channel) {
        FixedString<5>& uaNumber = model.Channel(channel).uaNumber;
        // Each channel gets a read followed by its lookup, so every lookup runs directly after the
        // reply for its own channel.
        Add(Bind(targets_.protocol, &MonitorProtocol::ReadUaNumber, channel, std::ref(uaNumber)));
        // The text is read when the lookup runs, after the reply has filled it.
        Add(BindCall([&model, channel, &uaNumber] { model.LookupFilter(channel, uaNumber.View()); }));
    }
    AddMessageCheck();
}

void CommandListBuilder::AddReadMonitorValues() {
    for (const int index : MonitorValueIndexes) {
        Add(Bind(targets_.protocol, &MonitorProtocol::ReadMonitorValue, index,
                 std::ref(targets_.model.MonitorValue(index))));
    }
    AddMessageCheck();
}

void CommandListBuilder::AddReadBank(int filter, int bank) {
    MonitorProtocol& protocol = targets_.protocol;
    // The water filter has only four values and ends its own group with a message check; the bank
    // argument is not used for it.
    if (filter == WaterFilterIndex) {
        WaterCalibration& water = targets_.model.Water().calibration;
        Add(Bind(protocol, &MonitorProtocol::ReadWaterOffsetFactor, std::ref(water.offsetFactor)));
        Add(Bind(protocol, &MonitorProtocol::ReadWaterZeroDate, std::ref(water.zeroDate)));
        Add(Bind(protocol, &MonitorProtocol::ReadWaterSpanFactor1, std::ref(water.spanFactor)));
        Add(Bind(protocol, &MonitorProtocol::ReadWaterSpanDate, std::ref(water.spanDate)));
        AddMessageCheck();
        return;
    }
    FilterBank& values = targets_.model.Bank(filter, bank);
    using P = MonitorProtocol;
    Add(Bind(protocol, &P::ReadOffsetFactor, filter, bank, std::ref(values.offsetFactor)));
    Add(Bind(protocol, &P::ReadZeroDate, filter, bank, std::ref(values.zeroDate)));
    Add(Bind(protocol, &P::ReadHumidityFactor, filter, bank, std::ref(values.humidityFactor)));
    Add(Bind(protocol, &P::ReadHumidityDate, filter, bank, std::ref(values.humidityDate)));
    // The flag is read into a local bool and stored as 1 or 0, so twoPointSpan changes only when
    // this command runs.
    Add(BindCall([&protocol, filter, bank, &values] {
        bool twoPoint = false;
        protocol.ReadTwoPointFlag(filter, bank, twoPoint);
        values.twoPointSpan = twoPoint ? 1 : 0;
    }));
    Add(Bind(protocol, &P::ReadSpanFactor1, filter, bank, std::ref(values.spanFactor1)));
    Add(Bind(protocol, &P::ReadSpanFactor2, filter, bank, std::ref(values.spanFactor2)));
    Add(Bind(protocol, &P::ReadConcentrationLow, filter, bank, std::ref(values.concentrationLow)));
    Add(Bind(protocol, &P::ReadConcentrationHigh, filter, bank, std::ref(values.concentrationHigh)));
    Add(Bind(protocol, &P::ReadGasName, filter, bank, std::ref(values.gasName)));
    Add(Bind(protocol, &P::ReadMolecularWeight, filter, bank, std::ref(values.molecularWeight)));
    Add(Bind(protocol, &P::ReadSpanDate, filter, bank, std::ref(values.spanDate)));
    // Cross factors are read for every other gas filter; the filter's own slot is never read,
    // giving one read fewer than GasFilterCount.
    for (int other = 0; other < GasFilterCount; ++other) {
        if (other != filter) {
            Add(Bind(protocol, &P::ReadCrossFactor, filter, bank, other,
                     std::ref(values.crossFactors[static_cast<std::size_t>(other)])));
        }
    }
    Add(Bind(protocol, &P::ReadCrossDate, filter, bank, std::ref(values.crossDate)));
    AddMessageCheck();
}

void CommandListBuilder::AddReadAllBanks() {
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        for (int bank = 0; bank < BanksPerFilter; ++bank) {
            AddReadBank(filter, bank);
        }
    }
    // Water is read once, after every gas filter's banks, with bank 0.
    AddReadBank(WaterFilterIndex, 0);
}

void CommandListBuilder::AddAirPressure(float value) {
    // The setup takes the new pressure at build time, before the command that sends it runs.
    targets_.model.Setup().airPressure = value;
    Add(Bind(targets_.protocol, &MonitorProtocol::SetAirPressure, value));
    AddMessageCheck();
}

void CommandListBuilder::AddMonitorAlarm(bool on) {
    // Start or stop is chosen when the list is built, not when it runs.
    Add(Bind(targets_.protocol, on ? &MonitorProtocol::StartAlarmOutput : &MonitorProtocol::StopAlarmOutput));
    AddMessageCheck();
}

void CommandListBuilder::AddRelay(int relay, bool on) {
    // Relay control is switched on before every single relay switch.
    Add(Bind(targets_.protocol, &MonitorProtocol::SetRelays, true));
    Add(Bind(targets_.protocol, &MonitorProtocol::SwitchRelay, relay, on));
    AddMessageCheck();
}

void CommandListBuilder::ClearAlarmLimits() {
    // Acts on the model at once and adds no command.
    targets_.model.ClearAlarmLimits();
}

void CommandListBuilder::AddDownloadSettings() {
    using P = MonitorProtocol;
    MonitorProtocol& protocol = targets_.protocol;
    // Setup values are copied into the commands now, so later changes to the setup do not reach
    // the monitor from this list.
    const MonitorSetup& setup = targets_.model.Setup();
    Add(Bind(protocol, &P::SendLengthUnit, setup.lengthUnit));
    Add(Bind(protocol, &P::SendHumidityUnit, setup.humidityUnit));
    Add(Bind(protocol, &P::SendPressureUnit, setup.pressureUnit));
    Add(Bind(protocol, &P::SendTemperatureUnit, setup.temperatureUnit));
    Add(Bind(protocol, &P::SendConcentrationUnit, setup.concentrationUnit));
    Add(Bind(protocol, &P::SetAirPressure, setup.airPressure));
    Add(Bind(protocol, &P::SetCrossCompensation, setup.crossCompensation != 0));
    Add(Bind(protocol, &P::SetWaterCompensation, setup.waterCompensation != 0));
    Add(Bind(protocol, &P::SetContinuousSampling, setup.continuousSampling != 0));
    Add(Bind(protocol, &P::SetSamplingInterval, setup.samplingInterval));
    Add(Bind(protocol, &P::SetNormTemperature, setup.normTemperature));
    Add(Bind(protocol, &P::SetClock));
    Add(Bind(protocol, &P::SetMM, false));
    Add(Bind(protocol, &P::SetFixedFlushTime, setup.fixedFlushTimes != 0));
    // With fixed flush times the chamber and tube flush times are sent; otherwise the tube length
    // is sent instead.
    if (setup.fixedFlushTimes != 0) {
        Add(Bind(protocol, &P::SetChamberFlushTime, setup.chamberFlushTime));
        Add(Bind(protocol, &P::SetTubeFlushTime, setup.tubeFlushTime));
    } else {
        Add(Bind(protocol, &P::SetTubeLength, setup.tubeLength));
    }
    Add(Bind(protocol, &P::SetDisplayAveraging, setup.averaging != 0));
    Add(Bind(protocol, &P::SetAveragingTime, setup.averagingTime));
    for (int channel = 0; channel < GasFilterCount; ++channel) {
        const FilterChannel& values = setup.channels[static_cast<std::size_t>(channel)];
        Add(Bind(protocol, &P::SetUseFilter, channel, values.use != 0));
        // An unused filter gets only its use flag. A used one also gets its selected bank, the
        // alarm limit for that bank and its integration time.
        if (values.use != 0) {
            Add(Bind(protocol, &P::SelectBank, channel, values.selectedBank));
            Add(Bind(protocol, &P::WriteAlarmLimit, channel, values.selectedBank, values.alarmLimit));
            Add(Bind(protocol, &P::SetIntegrationTime, channel, values.integrationTime));
        }
    }
    // Water gets only its use flag and, when used, its integration time, with no bank or alarm
    // limit.
    Add(Bind(protocol, &P::SetUseFilter, WaterFilterIndex, setup.water.use != 0));
    if (setup.water.use != 0) {
        Add(Bind(protocol, &P::SetIntegrationTime, WaterFilterIndex, setup.water.integrationTime));
    }
    AddMessageCheck();
}

void CommandListBuilder::AddSequenceStart() {
    Add(Bind(targets_.protocol, &MonitorProtocol::SetServiceRequest, 1, 1));
    // Samples the monitor already holds are read through ReadSample and discarded before
    // StartMeasuring is sent.
    AddDiscardReadySamples(
        [&protocol = targets_.protocol](MeasRecord& record) { protocol.ReadSample(record); });
    Add(Bind(targets_.protocol, &MonitorProtocol::StartMeasuring));
    Add(Bind(targets_.sampleQuery, &SampleQueryHelper::RetryQuery, 8));
    AddMessageCheck();
    AddClearRunnerList();
}

void CommandListBuilder::AddSequenceStop() {
    // The stop group checks the message first and only then stops measuring.
    AddMessageCheck();
    Add(Bind(targets_.protocol, &MonitorProtocol::StopMeasuring));
    Add(Bind(targets_.sampleQuery, &SampleQueryHelper::RetryQuery, 0));
    AddClearRunnerList();
}

void CommandListBuilder::AddDiscardReadySamples(std::function<void(MeasRecord&)> readSample) {
    SampleQueryHelper& helper = targets_.sampleQuery;
    // The read function is moved into the command, while the helper is held by reference.
    Add(BindCall([&helper, readSample = std::move(readSample)] { helper.DiscardReadySamples(readSample); }));
}

void CommandListBuilder::AddSample(SequenceTransactionBase& transaction) {
    const OptionalTime& plannedStart = targets_.model.Setup().plannedStart;
    // The reference time is set at build time. Example: a planned start T gives T - 3600; with no
    // planned start it is Now() - 600.
    transaction.SetReferenceTime(plannedStart.IsSet() ? plannedStart.time - PlannedStartLead
                                                      : targets_.protocol.Now() - CurrentTimeLead);
    SampleQueryHelper& helper = targets_.sampleQuery;
    // The order matters: the flag word filled by this query is checked by the next command, which
    // must run before the sample is read into the transaction's queue.
    Add(Bind(targets_.protocol, &MonitorProtocol::QueryServiceRequestMemory, 1, std::ref(helper.FlagWord())));
    Add(Bind(helper, &SampleQueryHelper::QueryServiceRequestIfFlagged, 1));
    Add(Bind(helper, &SampleQueryHelper::ReadSampleIntoQueue, std::ref(transaction)));
    AddClearRunnerList();
}
