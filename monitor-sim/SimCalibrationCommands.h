#pragma once

#include "CommandTable.h"

// The calibration program's commands: "STA_C_M" starts a calibration measurement (execution
// state 9), "O_SP_C? Slut_Meas,AL" answers with the raw signals of the six filters and the
// temperature, and the calibration-parameter writes can be made to fail for one bank: a write to
// a parameter key that begins with MonitorState::lockedParameters is refused with a pending
// message, as the monitor does for a write-protected bank.
void AddCalibrationCommands(CommandTable& table);
