#pragma once

struct MonitorSetup;
class AlarmDefinition;
class SequenceSettings;

// The sequence settings of the offline program: taken from the settings the monitor logged
// under, and written into the monitor's set-up with the alarm limits the monitor holds itself.

// The longest sampling interval a sequence keeps, in minutes.
inline constexpr int LongestSampleInterval = 255;

// Integration-time index of filter n for a time in seconds: 0.5, 1, 2, 5, 10, 20 and 50 s give
// 0 to 6; any other time gives 3 (5 s).
void SetMeasTimeFromSeconds(SequenceSettings& sequence, int n, float seconds);

// The task's sequence takes the uploaded set-up: sampling interval (at most 255 minutes), air
// pressure and tube length (in the current pressure and length units, which the monitor was set
// to), flushing times, sampling and compensation modes, per-filter integration times (mode 3),
// use flags and, for the gas filters, active banks.
void SetFromMonitorSetup(SequenceSettings& sequence, const MonitorSetup& setup);

// The alarm's limit as the monitor holds it: gases and water vapour in mg/m³ at the
// normalisation temperature and 101.33 kPa; any other filter index leaves the limit as it is.
float GetAlarmLimitForMonitor(const AlarmDefinition& alarm, const SequenceSettings& sequence);

// The settings download's set-up: as the online program fills it, and then each gas filter's
// alarm limit from the last alarm of the sequence on that filter. A gas filter without an alarm
// and the water filter keep the limit the set-up held.
void FillMonitorSetup(const SequenceSettings& sequence, MonitorSetup& setup);
