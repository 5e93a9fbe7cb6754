#pragma once

#include "CommandTable.h"
#include "MonitorState.h"

// Fills what the monitor knows of its filters: the UA numbers of the five positions and, for
// each gas filter A to E, five banks of calibration values (gas name, molecular weight, span,
// offset, humidity and cross factors, concentrations and dates), and the water filter's values.
// Values already in the state are kept.
void FillFilterInformation(MonitorState& state);

// The gas filter values of a bank as the monitor holds them: filter 0-4, bank 1-5.
float SimSpanFactor(int filter, int bank);
float SimMolecularWeight(int filter);
const char* SimGasName(int filter);

// Measuring at the sampling interval: "STA_M" also sets the sample period to the interval
// sent with "SE S_I," when state.samplingMinuteMs gives the length of a minute.
void AddSequenceCommands(CommandTable& table);
