#pragma once

// The ids under which the shared data code finds its texts in the string table of the program
// it runs in. The defaults are the online program's; a program with another numbering sets its
// own at start-up.
struct DataStringIds {
    int unableToOpenSystemDatabase = 136;  // "Unable to open system database"
    int unableToCreateDocument = 138;      // "Unable to create document"
    int unableToCreateDataSource = 144;    // "Unable to create datasource"
    int databaseError = 148;               // "Database error"
    int unableToCopyFile = 151;            // "Unable to copy file"
    int unableToOpenMeasurementTask = 160; // "Unable to open measurement task"
    int sequenceName = 164;                // "Sequence %d"
    int measurementTaskStopped = 165;      // "Measurement task stopped"
    int measurementTaskStarted = 166;      // "Measurement task started"
    int stopMeasurementQuestion = 167;     // "This action will stop the measurement"
    int taskExists = 217;                  // "Task already exists\n(Possibly for another Gas Monitor)"
    int monitorNotKnown = 199;             // "Gas Monitor not known\nUploading filter information now"
    int unableToCreateFilterCopy = 204;    // "Unable to create filter copy"
    int noMonitorIdForUpload = 205;        // "Unable to get Gas Monitor ID\nFilter upload not possible"
    int manualFileName = 222;              // "TarnPC Software Manual.pdf"
    int unableToOpenManual = 223;          // "Unable to open manual"
    // "Unable to open task \"%s\" (%s)\nAnother program measures or uploads into it"
    int taskOpenForMeasuring = 240;
};

void SetDataStringIds(const DataStringIds& ids);
const DataStringIds& GetDataStringIds();
