#pragma once

#include "Units.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

class CurveEntry;
class WindowSettings;

// One entry of the channel combo of the axis and column pages.
struct ChannelChoice {
    std::string text;
    int channel = 0;
};

// The newest measurement of the program's current sequence: where a new window's range ends and
// where a following window moves its range to.
struct NewestMeasurement {
    std::time_t time = 0;
    std::int32_t number = 0;
};

// How the windows of the running program name, set up and offer their channels: the label of a
// curve in legends, column headings, curve lists and cursor rows, the text of its unit, the units
// of a new curve, the range and the curves of a new window, and the channels and units the axis and
// column pages offer. The measurement form (online, offline, presentation) shows the gas filters
// A-E and W of the current sequence in the units of the system database; the calibration program
// installs a form that shows the raw signals and the temperature.
class WindowChannelForm {
public:
    virtual ~WindowChannelForm() = default;

    // Letter ": " gas name.
    virtual std::string CurveLabel(const CurveEntry& curve) const;
    // The label of a curve's row in the Cursor Values window, without the unit: the gas name.
    virtual std::string CursorRowLabel(const CurveEntry& curve) const;
    virtual std::string UnitText(int channel, UnitCode unit) const;
    // The unit of a curve entry before it is given a channel: the gas-concentration unit setting.
    virtual UnitCode BareDefaultUnit() const;
    // The unit a curve of the channel starts with: the gas-concentration unit for A-E, the
    // humidity unit for W; any other channel keeps the current one.
    virtual UnitCode DefaultUnit(int channel, UnitCode current) const;

    // A new window counts its range in measurement numbers (else by time).
    virtual bool NewWindowInNumberMode() const { return false; }
    // The newest measurement of the open task, which a new window's range ends at and a following
    // window's range moves to: the current sequence's last one, or the newest one received when
    // that is later (received while the sequence could not be stored with it).
    NewestMeasurement Newest() const;
    // The curves of a new window, bound to the owner: one per active filter, W on the right axis.
    virtual std::vector<CurveEntry> DefaultCurves(const WindowSettings* owner) const;

    // The last measurement of the current sequence.
    virtual NewestMeasurement SequenceNewest() const;

    // The channel combo of the axis and column pages: its caption and the installed channels.
    virtual std::string ChannelCaption() const { return "Select &gas:"; }
    virtual std::vector<ChannelChoice> ChannelChoices() const;
    // The unit names of a channel, in code order (the item index is the code).
    virtual std::vector<std::string> UnitNames(int channel) const;
    // The unit item the page selects after the user gave a curve another channel; graphic: the
    // graph's axis page, else the numeric window's column page.
    virtual int UnitItemAfterChannelChange(int channel, UnitCode unit, bool graphic) const;

    // Whether the Cursor Values window shows the slope of every curve beside its statistics.
    virtual bool ShowsSlope() const { return false; }
};

// The form of the running program; the measurement form until a program installs another.
const WindowChannelForm& GetWindowChannelForm();
void InstallWindowChannelForm(std::unique_ptr<WindowChannelForm> form);
