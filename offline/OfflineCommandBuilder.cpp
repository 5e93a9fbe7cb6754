/*
 * Adds the offline program's reads to a command list. Each command is bound now and runs later,
 * when the transaction works through the list, and writes its reply into a field passed by
 * reference. Those targets (the model's setup, the count, the upload fields and the sink) must
 * outlive the list. Reading records switches the monitor's units to mg/m³ first and sets them back
 * last, and flags in the upload fields show how far that got.
 */
#include "OfflineCommandBuilder.h"

#include "BoundCommand.h"
#include "CommandListBuilder.h"
#include "GasMonitorModel.h"
#include "MonitorProtocol.h"
#include "OfflineQueryHelper.h"

#include <algorithm>
#include <functional>

void OfflineCommandBuilder::AddReadOfflineSettings() {
    using O = OfflineProtocol;
    OfflineProtocol& offline = helper_.Offline();
    MonitorSetup& setup = builder_.Targets().model.Setup();
    // A flag of the setup, read as a yes or no.
    const auto addFlag = [&](void (O::*read)(bool&), std::uint8_t& flag) {
        builder_.Add(BindCall([&offline, read, &flag] {
            bool on = false;
            (offline.*read)(on);
            flag = on ? 1 : 0;
        }));
    };
    const auto addUse = [&](int filter, auto& use) {
        builder_.Add(BindCall([&offline, filter, &use] {
            bool on = false;
            offline.ReadOfflineUseFilter(filter, on);
            use = on ? 1 : 0;
        }));
    };

    addFlag(&O::ReadOfflineWaterCompensation, setup.waterCompensation);
    addFlag(&O::ReadOfflineCrossCompensation, setup.crossCompensation);
    addFlag(&O::ReadOfflineContinuousSampling, setup.continuousSampling);
    builder_.Add(Bind(offline, &O::ReadOfflineSamplingInterval, std::ref(setup.samplingInterval)));
    // Each gas filter gets its use, integration time, bank and gas name, and alarm limit, in this
    // order; the water filter below gets only its use and integration time.
    for (int filter = 0; filter < GasFilterCount; ++filter) {
        FilterChannel& channel = setup.channels[static_cast<std::size_t>(filter)];
        addUse(filter, channel.use);
        builder_.Add(
            Bind(offline, &O::ReadOfflineIntegrationTime, filter, std::ref(channel.integrationTime)));
        builder_.Add(Bind(helper_, &OfflineQueryHelper::ReadBankAndGasName, filter, std::ref(channel)));
        builder_.Add(Bind(offline, &O::ReadOfflineAlarmLimit, filter, std::ref(channel.alarmLimit)));
    }
    addUse(WaterFilterIndex, setup.water.use);
    builder_.Add(Bind(offline, &O::ReadOfflineIntegrationTime, WaterFilterIndex,
                      std::ref(setup.water.integrationTime)));
    builder_.Add(Bind(offline, &O::ReadOfflineTubeLength, std::ref(setup.tubeLength)));
    builder_.Add(Bind(offline, &O::ReadOfflineAirPressure, std::ref(setup.airPressure)));
    builder_.Add(Bind(offline, &O::ReadOfflineNormTemperature, std::ref(setup.normTemperature)));
    builder_.Add(
        Bind(offline, &O::ReadOfflineTimes, std::ref(setup.plannedStart), std::ref(setup.plannedStop)));
    addFlag(&O::ReadOfflineFixedFlushTime, setup.fixedFlushTimes);
    builder_.Add(Bind(offline, &O::ReadOfflineChamberFlushTime, std::ref(setup.chamberFlushTime)));
    builder_.Add(Bind(offline, &O::ReadOfflineTubeFlushTime, std::ref(setup.tubeFlushTime)));
    builder_.AddMessageCheck();
}

void OfflineCommandBuilder::AddReadMemoryCount(int& count) {
    builder_.Add(Bind(helper_.Offline(), &OfflineProtocol::ReadMemoryCount, std::ref(count)));
    builder_.AddMessageCheck();
}

void OfflineCommandBuilder::AddReadRecords(int count, RecordUploadFields& fields, LoggedRecordSink& sink) {
    // The date base is taken now, when the list is built, not when it runs, so the planned start
    // must already be in the model's setup.
    fields.lastTime = builder_.Targets().model.Setup().plannedStart.time;
    OfflineProtocol& offline = helper_.Offline();
    MonitorProtocol& protocol = builder_.Targets().protocol;
    builder_.Add(Bind(offline, &OfflineProtocol::QueryHumidityUnit, std::ref(fields.humidityUnit)));
    builder_.Add(Bind(offline, &OfflineProtocol::QueryConcentrationUnit, std::ref(fields.concentrationUnit)));
    // unitsChanged is set before the humidity unit is sent, so it is also set when that send
    // throws.
    builder_.Add(BindCall([&protocol, &fields] {
        fields.unitsChanged = true;
        protocol.SendHumidityUnit(GasUnit::MilligramPerM3);
    }));
    builder_.Add(Bind(protocol, &MonitorProtocol::SendConcentrationUnit, GasUnit::MilligramPerM3));
    // With count 25 the blocks are 1–10, 11–20 and 21–25. With count 0 no block is read, but the
    // units are still switched and restored. lastTime goes by reference, so each block is dated
    // from where the one before ended.
    for (int first = 1; first <= count; first += RecordsPerBlock) {
        const int last = std::min(first + RecordsPerBlock - 1, count);
        builder_.Add(Bind(helper_, &OfflineQueryHelper::ReadRecords, first, last, std::ref(fields.lastTime),
                          std::ref(sink)));
        builder_.AddMessageCheck();
    }
    // unitsRestored is set only after RestoreUnits returns, so it stays false when the restore
    // throws.
    builder_.Add(BindCall([&helper = helper_, &fields] {
        helper.RestoreUnits(fields.concentrationUnit, fields.humidityUnit);
        fields.unitsRestored = true;
    }));
}
