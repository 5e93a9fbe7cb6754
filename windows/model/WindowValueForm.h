#pragma once

#include "MeasRecord.h"
#include "UnitsDisplay.h"

#include <memory>
#include <string>

// How the windows of the running program turn stored values into shown ones: which slots a curve
// may show, which units each takes, the current settings of the conversions and the conversion
// itself. The measurement form (online, offline) takes the units of the system database and the
// molecular weights of the current sequence; the presentation form takes the molecular weights
// stored with the task; the calibration form shows signals and the temperature.
class WindowValueForm {
public:
    virtual ~WindowValueForm() = default;

    // The display units and normalisation temperature of the system database with the molecular
    // weights of the gas filters. Read once per load or drawing.
    virtual DisplayUnitSettings CurrentUnits() const;
    // A stored slot value in the curve's unit.
    virtual float ConvertToUnit(float stored, int filter, UnitCode unit,
                                const DisplayUnitSettings& units) const;

    // The value columns of a stored measurement: the six filters.
    virtual int StoredSlotCount() const { return 6; }
    // The slots a curve or column may show: filters 0-5.
    virtual bool IsShownSlot(int filter) const;
    // The units a slot may be shown in: 0-5 for gases, 0-8 for water vapour.
    virtual bool IsUnitOfSlot(int filter, UnitCode unit) const;

    std::string FormatCell(float stored, int filter, UnitCode unit, const DisplayUnitSettings& units) const;
    std::string FormatValue(float stored, int filter, const DisplayUnitSettings& units) const;

protected:
    virtual float MolecularWeight(int filter) const;
};

// Presentation: the molecular weight of a filter is the one stored with the task when the filter
// has an active bank and is locked, else 1.0; no monitor is asked.
class StoredWeightValueForm : public WindowValueForm {
protected:
    float MolecularWeight(int filter) const override;
};

// Calibration: channels 0-5 are signals stored in µV, shown in mV (0) or µV (1); channel 6 is
// the temperature stored in °C, shown in K (0), °C (1) or °F (2).
class SignalValueForm : public WindowValueForm {
public:
    float ConvertToUnit(float stored, int filter, UnitCode unit,
                        const DisplayUnitSettings& units) const override;
    // The six signals and the temperature.
    int StoredSlotCount() const override { return MeasRecord::SlotCount; }
    bool IsShownSlot(int filter) const override;
    bool IsUnitOfSlot(int filter, UnitCode unit) const override;
};

// The form of the running program; the measurement form until a program installs another.
const WindowValueForm& GetWindowValueForm();
void InstallWindowValueForm(std::unique_ptr<WindowValueForm> form);

// A record's slot in the curve's unit by the running program's form.
inline float ConvertRecordValue(const MeasRecord& record, int filter, UnitCode unit,
                                const DisplayUnitSettings& units) {
    return GetWindowValueForm().ConvertToUnit(record.GetFilterValue(filter), filter, unit, units);
}
