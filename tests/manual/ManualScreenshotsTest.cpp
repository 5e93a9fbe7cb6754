// Takes the pictures of the manual from the programs' real windows and dialogs: into the folder
// named by TARN_MANUAL_IMAGES (scripts/manual-screenshots), else into a temporary folder, where
// the test checks that each picture was taken.
#include "CDatabase.h"
#include "CurrentSequence.h"
#include "DbTime.h"
#include "MainFrame.h"
#include "ManualImages.h"
#include "MonitorSetupSource.h"
#include "NewTaskDlg.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "ProcessObjects.h"
#include "ProgramParts.h"
#include "SequenceSheet.h"
#include "StartSequenceDlg.h"
#include "StewardApp.h"
#include "StewardDialogs.h"
#include "StewardFixture.h"
#include "TaskNames.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The monitor the online pictures show: CO2 on filter A, CH4 on B, water vapour on W.
MonitorSetup PictureMonitor() {
    MonitorSetup setup;
    setup.serialNumber.Assign("SN4711");
    setup.channels[0].uaNumber.Assign("UA982");
    setup.channels[0].banks[0].gasName.Assign("CO2");
    setup.channels[0].banks[0].molecularWeight = 44.01f;
    setup.channels[1].uaNumber.Assign("UA973");
    setup.channels[1].banks[0].gasName.Assign("CH4");
    setup.channels[1].banks[0].molecularWeight = 16.04f;
    return setup;
}

class ManualScreenshots : public OnlineAppFixture {
protected:
    fs::path Images() { return ManualImageFolder(folder.Path() / "images"); }
};

TEST_F(ManualScreenshots, OnlineProgram) {
    const fs::path images = Images();
    MonitorSetup monitor = PictureMonitor();
    // The program's connection takes the monitor's place when it is made: make it first.
    OnlineMonitorConnection();
    SetMonitorSetupSource(&monitor);
    TaskProgramParts parts;
    parts.windows = OnlineProgramParts().windows;
    parts.windows.erase(OnlineTemplate::Status);
    parts.dialogs.newTask = [] { return std::optional<std::string>("Stack gas, line 2"); };
    COnlineApp& online = MakeApp(std::move(parts));
    ASSERT_TRUE(online.InitInstance());
    online.DispatchCommand(StandardCommand::FileNew);
    ASSERT_TRUE(system().IsTaskOpen());

    SequenceSettings& sequence = GetCurrentSequence().Settings();
    sequence.SetFilterActive(0, true);
    sequence.SetActiveBank(0, 0);
    sequence.SetFilterActive(1, true);
    sequence.SetActiveBank(1, 0);
    // As a started sequence does: the task keeps the gases it measured.
    sequence.LockFilter(0, true);
    sequence.LockFilter(1, true);
    sequence.SetSequenceName("Morning shift");
    sequence.SetFirstMeasTime(ParseDbTime("2026-03-02 08:01:00"));
    sequence.SetFirstMeasNo(1);
    sequence.SetLastMeasTime(ParseDbTime("2026-03-02 10:00:00"));
    sequence.SetLastMeasNo(120);
    sequence.SaveSequence();
    {
        // Two hours of one-minute measurements: CO2 rising through the morning, CH4 with a peak.
        CDatabase database;
        database.Open(ConnectString(system().GetTaskName()));
        database.ExecuteSQL(
            "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1], [FilterValues2], [FilterValues3], "
            "[FilterValues4], [FilterValues5], [FilterValues6]) WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < 120) SELECT datetime('2026-03-02 08:00:00', '+' || i || ' "
            "minutes'), "
            "i, 410 + i * 0.9 + (i % 7) * 2.5, 1.9 + 6.0 / (1 + (i - 70) * (i - 70) / 40.0), 3.4e38, 3.4e38, "
            "3.4e38, 3.4e38 FROM n");
        database.ExecuteSQL("INSERT INTO [Event] ([EventTime], [EventType], [EventText]) VALUES "
                            "('2026-03-02 09:08:00', 0, 'Door opened')");
    }
    online.DispatchCommand(OnlineCommand::NewGraphicWindow);
    online.DispatchCommand(OnlineCommand::NewNumericWindow);
    online.DispatchCommand(StandardCommand::WindowTileVertical);
    MainFrame* frame = online.GetMainFrame();
    ASSERT_NE(frame, nullptr);
    frame->resize(1000, 620);
    TakeManualPicture(*frame, images / "online-main.png");

    CNewTaskDlg newTask;
    newTask.EnsureCreated();
    TakeManualPicture(newTask, images / "online-new-task.png");

    CStartSequenceDlg start;
    start.EnsureCreated();
    TakeManualPicture(start, images / "online-start.png");

    COSequenceSheet sheet(sequence, false);
    sheet.EnsureCreated();
    TakeManualPicture(sheet, images / "online-sampling.png");
    sheet.show();
    ASSERT_TRUE(sheet.SetActivePage(2));
    TakeManualPicture(sheet, images / "online-alarms.png");
    SetMonitorSetupSource(nullptr);
}

class StewardScreenshots : public steward_test::StewardFixture {};

TEST_F(StewardScreenshots, StewardProgram) {
    const fs::path images = ManualImageFolder(Base() / "images");
    ScopedProgramStrings strings(StewardStrings());
    databases().CreateTaskDatabase("Stack gas, line 2", "SN4711", 0);
    databases().CreateTaskDatabase("Harbour survey", "SN4711", 0);
    DialogDiskPrompts prompts;
    StatvfsFreeSpace space;
    DiskSet disks(prompts, space);
    CStewardDlg main(disks);
    main.EnsureCreated();
    TakeManualPicture(main, images / "steward-main.png");

    CBackupDlg backup;
    backup.EnsureCreated();
    TakeManualPicture(backup, images / "steward-backup.png");
}

} // namespace
