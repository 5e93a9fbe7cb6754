#pragma once

#include <string>

class CalibrationSequenceSettings;
class GasMonitorModel;
struct CalibrationValues;

// Fills the working calibration values from the monitor model: for each gas filter a copy of its
// active bank of the sequence (bank 0 for an active bank outside 0-4), a one-point bank with its
// second span factor marked missing (a two-point bank without one becomes one-point), and the
// water filter's values. None of them counts as loaded from a damaged stored bank.
void LoadActiveBankValues(GasMonitorModel& model, const CalibrationSequenceSettings& sequence);

// Once the working values were loaded from the monitor's stored current banks (the set of the
// serial number): marks those of each filter whose row there is damaged, as the bank downloads
// check the rows they send.
void CheckActiveBankSources(GasMonitorModel& model, const CalibrationSequenceSettings& sequence,
                            const std::string& serial);

// The working values of the filter (5: the water filter) were loaded from the bank of the model:
// they count as damaged while the row of that bank in the monitor's stored current banks is.
void NoteWorkingBankSource(CalibrationValues& values, const std::string& serial, int filter, int bank);

// Whether the working values of the filter may be downloaded, by the stored current banks as they
// are now: true unless they were loaded from a row that is still damaged (or cannot be read). A
// row that is sound again (Upload Banks stored what the monitor holds over it) gives each working
// value that is still as it was loaded its own value, and the filter's values count as sound.
bool TakeMendedSourceBank(CalibrationValues& values, const std::string& serial, int filter);
