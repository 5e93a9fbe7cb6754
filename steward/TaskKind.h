#pragma once

// What a backup file holds.
enum class TaskKind {
    Measurement = 0, // a measurement task: *.MEA, type word "MEAS"
    Calibration = 1, // a calibration task: *.CAL, type word "MEASCALI"
    FilterInfo = 2,  // the filter information of the system database: SYSTEM.SYB, type word "SYSTEM"
};
