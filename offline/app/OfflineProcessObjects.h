#pragma once

class MonitorConnection;

// Makes the offline program's process-wide objects in their fixed order: the system database,
// the notification hub, the measurement store, the monitor connection and the current sequence.
// Called first thing in the program, before the application object.
void ConstructOfflineProcessObjects();

// The program's monitor connection. Its worker's hand-over reaches the sheet as command 214
// while the sheet is the main window.
MonitorConnection& OfflineMonitorConnection();
