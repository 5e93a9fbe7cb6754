#pragma once

class MonitorConnection;

// Makes the online program's process-wide objects in their fixed order: the system database, the
// notification hub, the measurement store, the monitor connection, the current sequence, the
// cursor source, the alarm watcher and the four alarm outputs (with the PC sound alarm they
// switch). Called first thing in the program, before the application object; each object is a
// function-local static, so they end after the application in the reverse order. Touches no
// database, window or serial port.
void ConstructProcessObjects();

// The program's monitor connection. Its worker's hand-over reaches the application's command
// route as command 214 while the main window exists.
MonitorConnection& OnlineMonitorConnection();
