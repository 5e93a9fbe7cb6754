/*
 * Holds one alarm: a filter, a limit kept in ppm, a Min or Max test, an optional rolling average
 * and the outputs it requests. Limits are converted between ppm and the display unit on each set
 * and get. Stored rows carry the display-unit limit, and the options are packed into one byte.
 * EvaluateAlarm tests each record against the ppm limit, then latches the alarm and requests its
 * outputs when the test holds.
 */
#include "AlarmDefinition.h"

#include "CurrentSequence.h"
#include "FilterBank.h"
#include "FlagBits.h"
#include "MeasRecord.h"
#include "NumberText.h"
#include "SystemDatabase.h"
#include "TaskRecordsets.h"
#include "UnitsConversion.h"

#include <optional>

namespace {

// Bit numbers of the option mask: their order is the byte layout that SetOptionMask reads back
// from stored rows.
enum OptionBit { MinimumBit = 0, RollingAverageBit, PcSoundBit, MonitorBeepBit, Relay1Bit, Relay2Bit };

bool IsGasFilter(int filter) {
    return filter >= 0 && filter < GasFilterCount;
}

// The display unit of the filter's values: the gas-concentration unit for A-E, else the humidity unit.
UnitCode DisplayUnit(int filter) {
    const SystemDatabase& system = GetSystemDatabase();
    return IsGasFilter(filter) ? system.GetGasConcUnit() : system.GetHumidityUnit();
}

// A value of the filter from one unit to another at the normalisation temperature and 101.33 kPa.
float ConvertLimit(int filter, UnitCode from, UnitCode to, float value) {
    const SystemDatabase& system = GetSystemDatabase();
    const float temperature = system.GetNormTemperatureCelsius();
    if (IsGasFilter(filter)) {
        const float molecularWeight = GetCurrentSequence().Settings().GetFilterMolWeight(filter);
        return ConvertConcentration(from, to, value, molecularWeight, temperature, StandardAirPressure);
    }
    return ConvertHumidity(from, to, system.GetTemperatureUnit(), value, temperature, StandardAirPressure);
}

} // namespace

AlarmDefinition::AlarmDefinition() {
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    int filter = 0;
    // The default filter is the first installed one before the water filter, or the water filter's
    // index when none of those is installed.
    while (filter < WaterFilterIndex && !sequence.IsFilterInstalled(filter)) {
        ++filter;
    }
    filter_ = static_cast<std::uint8_t>(filter);
}

AlarmDefinition::AlarmDefinition(const AlarmDefinition& other) {
    // The copy takes the settings only. It starts without a rolling-average reader and makes its
    // own when one is first needed.
    AssignAlarmSettings(other);
}

AlarmDefinition& AlarmDefinition::operator=(const AlarmDefinition& other) {
    AssignAlarmSettings(other);
    return *this;
}

AlarmDefinition::~AlarmDefinition() = default;

void AlarmDefinition::AssignAlarmSettings(const AlarmDefinition& other) {
    filter_ = other.filter_;
    limit_ = other.limit_;
    rollingMinutes_ = other.rollingMinutes_;
    minimum_ = other.minimum_;
    rollingAverage_ = other.rollingAverage_;
    pcSound_ = other.pcSound_;
    monitorBeep_ = other.monitorBeep_;
    relay1_ = other.relay1_;
    relay2_ = other.relay2_;
    latched_ = other.latched_;
    active_ = other.active_;
    // The rolling average is read anew for the settings taken over.
    average_.reset();
}

std::uint8_t AlarmDefinition::GetOptionMask() const {
    std::uint8_t mask = 0;
    SetFlagBit(mask, MinimumBit, minimum_);
    SetFlagBit(mask, RollingAverageBit, rollingAverage_);
    SetFlagBit(mask, PcSoundBit, pcSound_);
    SetFlagBit(mask, MonitorBeepBit, monitorBeep_);
    SetFlagBit(mask, Relay1Bit, relay1_);
    SetFlagBit(mask, Relay2Bit, relay2_);
    return mask;
}

void AlarmDefinition::SetOptionMask(std::uint8_t mask) {
    minimum_ = IsFlagBitSet(mask, MinimumBit);
    rollingAverage_ = IsFlagBitSet(mask, RollingAverageBit);
    pcSound_ = IsFlagBitSet(mask, PcSoundBit);
    monitorBeep_ = IsFlagBitSet(mask, MonitorBeepBit);
    relay1_ = IsFlagBitSet(mask, Relay1Bit);
    relay2_ = IsFlagBitSet(mask, Relay2Bit);
}

AlarmDefinition AlarmDefinition::FromStoredRow(const AlarmRow& row) {
    AlarmDefinition alarm;
    // The filter is set before the limit because SetAlarmLimit converts with the filter's unit and
    // molecular weight. Set first, the limit would be converted for the default filter.
    alarm.SetAlarmFilter(row.filter);
    alarm.SetOptionMask(row.optionMask);
    alarm.SetAlarmRollingMinutes(row.rollingAvg);
    alarm.SetAlarmLimit(row.limit);
    return alarm;
}

AlarmRow AlarmDefinition::ToStoredRow() const {
    AlarmRow row;
    row.filter = filter_;
    // The row holds the limit in the display unit, converted back from ppm, which FromStoredRow's
    // SetAlarmLimit reverses.
    row.limit = GetAlarmLimit();
    row.rollingAvg = rollingMinutes_;
    row.optionMask = GetOptionMask();
    return row;
}

void AlarmDefinition::SetAlarmLimit(float value) {
    // Filters past the water filter store a limit of 0. Every other filter is converted from its
    // display unit to ppm at the normalisation temperature and standard pressure.
    limit_ =
        filter_ > WaterFilterIndex ? 0.0f : ConvertLimit(filter_, DisplayUnit(filter_), GasUnit::Ppm, value);
}

float AlarmDefinition::GetAlarmLimit() const {
    // Past the water filter, the stored value is returned without conversion.
    return filter_ > WaterFilterIndex ? limit_
                                      : ConvertLimit(filter_, GasUnit::Ppm, DisplayUnit(filter_), limit_);
}

std::string AlarmDefinition::GetAlarmText() const {
    NumberText limit;
    limit.FormatNumber(GetAlarmLimit());
    // With a Max test, a 15-minute rolling average and the PC sound, the text ends in "(Max, Rol.
    // Avg 15 min, PC)", the options in mask order.
    std::string text = GetCurrentSequence().Settings().GetFilterGasName(filter_) + ": " + limit.Text() + " " +
                       GetUnitName(filter_, DisplayUnit(filter_), GetSystemDatabase().GetTemperatureUnit()) +
                       " (" + (minimum_ ? "Min" : "Max");
    if (rollingAverage_) {
        text += ", Rol. Avg " + std::to_string(rollingMinutes_) + " min";
    }
    if (pcSound_) {
        text += ", PC";
    }
    if (monitorBeep_) {
        text += ", Monitor";
    }
    if (relay1_) {
        text += ", Rel. 1";
    }
    if (relay2_) {
        text += ", Rel. 2";
    }
    return text + ")";
}

void AlarmDefinition::EvaluateAlarm(const MeasRecord& record, AlarmOutputs& outputs) {
    // A filter without a value slot has no value to test.
    if (filter_ > WaterFilterIndex || IsNoValue(record.GetFilterValue(filter_))) {
        return;
    }
    float value = record.GetFilterValue(filter_);
    if (rollingAverage_) {
        // The average reader is made on first use and then kept. With no maker installed it stays
        // null, so each evaluation tries again and returns without a test.
        if (!average_) {
            average_ = MakeAlarmAverage();
        }
        const std::optional<float> average =
            average_ ? average_->AverageAt(record, filter_, rollingMinutes_) : std::nullopt;
        // A record the average cannot reach, or an average with no value, leaves active_ and
        // latched_ as they were.
        if (!average || IsNoValue(*average)) {
            return;
        }
        value = *average;
    }
    // The test is strict, so a value equal to the limit is not active. The comparison uses the
    // stored ppm limit_, not GetAlarmLimit's display value.
    active_ = minimum_ ? value < limit_ : value > limit_;
    if (!active_) {
        return;
    }
    // latched_ stays set once the alarm has fired, even after later records clear active_, since
    // this method never resets it.
    latched_ = true;
    if (pcSound_) {
        // Each enabled output is requested once for every record that tests active.
        outputs.Output(PcSoundOutput).Request();
    }
    if (monitorBeep_) {
        outputs.Output(MonitorBeepOutput).Request();
    }
    if (relay1_) {
        outputs.Output(Relay1Output).Request();
    }
    if (relay2_) {
        outputs.Output(Relay2Output).Request();
    }
}
