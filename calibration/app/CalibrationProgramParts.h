#pragma once

#include "CalibrationApp.h"
#include "CalibrationWindowForms.h"

class CalibrationConnection;
class CalibrationCurrentSequence;

// Makes the calibration program's process-wide objects in their fixed order: the system database
// (with the calibration tasks), the notification hub, the measurement store, the current
// calibration sequence, the monitor connection, the cursor source and the marked intervals; a
// record has seven value slots. Called first thing in the program, before the application
// object; each object is a function-local static, so they end after the application in the
// reverse order. Touches no database, window or serial port.
void ConstructCalibrationProcessObjects();

CalibrationCurrentSequence& GetCalibrationSequence();
// The program's monitor connection. Its worker's hand-over reaches the application's command
// route as command 226 while the main window exists, and the connection itself after the main
// window has gone (Exit), so that a transaction still running completes.
CalibrationConnection& CalibrationMonitorConnection();

// Installs the calibration program's string table and the ids under which the shared code finds
// its texts there.
void InstallCalibrationStrings();

// What the calibration forms of the windows read of the program: the current sequence, the
// connection, and the sequence sheet that shows a past sequence read-only.
CalibrationWindowLinks CalibrationWindowLinksFor(CalibrationConnection& connection,
                                                 CalibrationCurrentSequence& sequence);

// The window kinds and dialogs the calibration program runs with, on the connection and current
// sequence given. A window kind or dialog that is not listed here is not available: its window
// reports "Unable to open window", its dialog counts as cancelled.
CalibrationParts CalibrationProgramParts(CalibrationConnection& connection,
                                         CalibrationCurrentSequence& sequence);
