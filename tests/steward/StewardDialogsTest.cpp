#include "StewardDialogs.h"

#include "DataStringIds.h"
#include "DesktopOpenerOnPath.h"
#include "MessageBoxSink.h"
#include "ProgramFolder.h"
#include "QtTestApplication.h"
#include "StandardCommands.h"
#include "StewardApp.h"
#include "StewardFixture.h"
#include "SystemDatabase.h"
#include "WaitWithEvents.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <tuple>

namespace {

using namespace steward_test;
namespace fs = std::filesystem;

// The user at the dialogs that open while this object lives: the Backup dialog chooses the task
// of a description, each Select drive/path dialog takes the next folder of a list (Cancel when
// the list is used up or holds nothing), each Restore dialog the next description of a list.
class DialogUser {
public:
    struct Prompt {
        std::string message;
        std::string offered; // the folder in the field when the dialog opened
        bool operator==(const Prompt&) const = default;
        friend void PrintTo(const Prompt& prompt, std::ostream* os) {
            *os << '"' << prompt.message << "\" offering \"" << prompt.offered << '"';
        }
    };

    DialogUser() {
        QObject::connect(&timer_, &QTimer::timeout, [this] { Answer(); });
        timer_.start(10);
    }

    std::string backupChoice;
    std::deque<std::optional<std::string>> folders;
    std::deque<std::string> descriptions;
    std::vector<Prompt> prompts;        // every Select drive/path dialog as it opened
    std::vector<std::string> proposals; // what each Restore dialog proposed

private:
    static void Click(Dialog& dialog, int id) { dialog.Item<QPushButton>(id)->click(); }

    // A dialog that is answered closes at once, so the modal window found next is a new one.
    void Answer() {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* select = dynamic_cast<CSelectPathDlg*>(modal)) {
            prompts.push_back({select->Item<QLabel>(1002)->text().toStdString(),
                               select->Item<QComboBox>(1000)->currentText().toStdString()});
            std::optional<std::string> folder;
            if (!folders.empty()) {
                folder = folders.front();
                folders.pop_front();
            }
            if (folder) {
                select->Item<QComboBox>(1000)->setEditText(QString::fromStdString(*folder));
            }
            Click(*select, folder ? DialogResult::Ok : DialogResult::Cancel);
        } else if (auto* restore = dynamic_cast<CRestoreDlg*>(modal)) {
            auto* edit = restore->Item<QLineEdit>(1010);
            proposals.push_back(edit->text().toStdString());
            if (descriptions.empty()) {
                Click(*restore, DialogResult::Cancel);
                return;
            }
            edit->setText(QString::fromStdString(descriptions.front()));
            descriptions.pop_front();
            Click(*restore, DialogResult::Ok);
        } else if (auto* backup = dynamic_cast<CBackupDlg*>(modal)) {
            auto* list = backup->Item<QListWidget>(1019);
            const QList<QListWidgetItem*> found =
                list->findItems(QString::fromStdString(backupChoice), Qt::MatchExactly);
            if (found.size() == 1) {
                list->setCurrentItem(found.front());
            }
            Click(*backup, found.size() == 1 ? DialogResult::Ok : DialogResult::Cancel);
        } else if (auto* other = dynamic_cast<QDialog*>(modal)) {
            ADD_FAILURE() << "unexpected dialog " << other->windowTitle().toStdString();
            other->reject();
        }
    }

    QTimer timer_;
};

class StewardDialogsTest : public StewardFixture {
protected:
    static void Click(Dialog& dialog, int id) { dialog.Item<QPushButton>(id)->click(); }

    // The main dialog on the screen, with the dialogs of the disk prompts and the real free space.
    CStewardDlg& ShowMainDialog() {
        mainDialog = std::make_unique<CStewardDlg>(screenDisks);
        mainDialog->EnsureCreated();
        mainDialog->show();
        return *mainDialog;
    }

    // Backup from the main dialog: `choose` chooses in the Backup dialog, and the folder is typed
    // into the Select drive/path dialog.
    static void BackUpFromTheMainDialog(CStewardDlg& main, const std::function<void(CBackupDlg&)>& choose,
                                        const std::string& folder) {
        AnswerNextModal([&](QWidget* modal) {
            auto* backup = dynamic_cast<CBackupDlg*>(modal);
            ASSERT_NE(backup, nullptr);
            choose(*backup);
            AnswerNextModal([&](QWidget* second) {
                auto* select = dynamic_cast<CSelectPathDlg*>(second);
                ASSERT_NE(select, nullptr);
                select->Item<QComboBox>(1000)->setEditText(QString::fromStdString(folder));
                Click(*select, DialogResult::Ok);
            });
            Click(*backup, DialogResult::Ok);
        });
        Click(main, 1015);
    }

    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink scopedBoxes{boxes};
    DialogDiskPrompts screenPrompts;
    StatvfsFreeSpace screenSpace;
    DiskSet screenDisks{screenPrompts, screenSpace};
    std::unique_ptr<CStewardDlg> mainDialog;
};

// The user backs a task up, restores it under another description and deletes the copy, all
// through the main dialog and its dialogs.
TEST_F(StewardDialogsTest, TheMainDialogBacksUpRestoresAndDeletes) {
    const std::string harbour = databases().CreateTaskDatabase("Harbour", "9", 0);
    databases().CreateTaskDatabase("Airport", "9", 0);
    Execute(
        harbour,
        "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) VALUES ('2026-05-01 10:00:00', 1, 2.5)");
    CStewardDlg& main = ShowMainDialog();

    std::vector<std::string> listed;
    BackUpFromTheMainDialog(
        main,
        [&](CBackupDlg& backup) {
            auto* list = backup.Item<QListWidget>(1019);
            for (int row = 0; row < list->count(); ++row) {
                listed.push_back(list->item(row)->text().toStdString());
            }
            list->setCurrentRow(1);
        },
        disk1);
    EXPECT_EQ(listed, (std::vector<std::string>{"Airport", "Harbour"}));
    ASSERT_TRUE(fs::exists(disk1 + "Harbour.MEA"));
    EXPECT_TRUE(backup_test::EndsWhole(backup_test::ReadBytes(disk1 + "Harbour.MEA")));
    EXPECT_EQ(sink->shown,
              std::vector<std::string>{"The backup of Harbour is complete:\n" + disk1 + "Harbour.MEA"});
    EXPECT_EQ(sink->icons, std::vector<MessageIcon>{MessageIcon::Information});

    main.SetFileChooser([&](QWidget*) { return std::optional<std::string>(disk1 + "Harbour.MEA"); });
    std::string proposed;
    AnswerNextModal([&](QWidget* modal) {
        auto* restore = dynamic_cast<CRestoreDlg*>(modal);
        ASSERT_NE(restore, nullptr);
        auto* edit = restore->Item<QLineEdit>(1010);
        proposed = edit->text().toStdString();
        edit->setText(QStringLiteral("Harbour copy"));
        Click(*restore, DialogResult::Ok);
    });
    Click(main, 1016);
    EXPECT_EQ(proposed, "Harbour");
    const std::optional<TaskListEntry> copy = databases().FindTask("Harbour copy", 0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(ReadAllTables(copy->name), ReadAllTables(harbour));
    ASSERT_FALSE(sink->shown.empty());
    EXPECT_EQ(sink->shown.back(), "The task Harbour copy is restored.");
    EXPECT_EQ(sink->icons.back(), MessageIcon::Information);

    int remaining = -1;
    AnswerNextModal([&](QWidget* modal) {
        auto* remove = dynamic_cast<CDeleteDlg*>(modal);
        ASSERT_NE(remove, nullptr);
        auto* list = remove->Item<QListWidget>(1019);
        ASSERT_EQ(list->count(), 3);
        list->setCurrentRow(2); // sorted: Airport, Harbour, Harbour copy
        Click(*remove, DialogResult::Ok);
        remaining = list->count();
        Click(*remove, 1003);
    });
    Click(main, 1019);
    EXPECT_EQ(remaining, 2);
    ASSERT_FALSE(boxes.Shown().empty());
    EXPECT_EQ(boxes.Shown().back().text, QStringLiteral("Are you sure you whish to delete Harbour copy"));
    EXPECT_FALSE(databases().FindTask("Harbour copy", 0));
    EXPECT_TRUE(databases().FindTask("Harbour", 0));
    EXPECT_FALSE(databases().TaskDatabaseExists(copy->name));
}

TEST_F(StewardDialogsTest, AFullBackupFromTheMainDialogWritesEveryFileOnOneDisk) {
    databases().CreateTaskDatabase("Harbour", "9", 0);
    databases().CreateTaskDatabase("Bay", "9", 1);
    CStewardDlg& main = ShowMainDialog();
    bool buttonsWaited = false;
    AnswerNextModal([&](QWidget* modal) {
        auto* select = dynamic_cast<CSelectPathDlg*>(modal);
        ASSERT_NE(select, nullptr);
        buttonsWaited = !main.Item(1015)->isEnabled() && !main.Item(1018)->isEnabled();
        select->Item<QComboBox>(1000)->setEditText(QString::fromStdString(disk3));
        Click(*select, DialogResult::Ok);
    });
    Click(main, 1020);
    EXPECT_TRUE(buttonsWaited);
    EXPECT_TRUE(main.Item(1015)->isEnabled());
    for (const char* file : {"SYSTEM.SYB", "Harbour.MEA", "Bay.CAL"}) {
        EXPECT_TRUE(backup_test::EndsWhole(backup_test::ReadBytes(disk3 + file))) << file;
    }
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(sink->shown, std::vector<std::string>{"The full backup is complete."});
    EXPECT_EQ(sink->icons, std::vector<MessageIcon>{MessageIcon::Information});
}

// The filter information backed up and restored from the main dialog: each says that it is done;
// the restore replaces the banks without a question (the tasks' restore asks before it replaces
// a task; the filter information's does not).
TEST_F(StewardDialogsTest, TheFilterInformationIsBackedUpAndRestoredWithoutAQuestion) {
    Execute("SYSTEM", "INSERT INTO [Bank] ([ID], [Filter], [Bank], [GasName]) VALUES (1, 0, 1, 'CO2')");
    const TableValues banks = ReadAllTables("SYSTEM");
    CStewardDlg& main = ShowMainDialog();
    BackUpFromTheMainDialog(
        main, [](CBackupDlg& backup) { backup.Item<QRadioButton>(1022)->click(); }, disk1);
    EXPECT_EQ(sink->shown, std::vector<std::string>{"The backup of the filter information is complete:\n" +
                                                    disk1 + "SYSTEM.SYB"});
    EXPECT_EQ(sink->icons, std::vector<MessageIcon>{MessageIcon::Information});

    Execute("SYSTEM", "UPDATE [Bank] SET [GasName] = 'CH4'");
    sink->shown.clear();
    main.SetFileChooser([&](QWidget*) { return std::optional<std::string>(disk1 + "SYSTEM.SYB"); });
    // A question would be a modal window opening while the restore runs.
    QWidget* asked = nullptr;
    {
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal != nullptr && asked == nullptr) {
                asked = modal;
                modal->close();
            }
        });
        watch.start(10);
        Click(main, 1016);
    }
    EXPECT_EQ(asked, nullptr);
    EXPECT_EQ(sink->shown, std::vector<std::string>{"The filter information is restored."});
    EXPECT_EQ(sink->icons.back(), MessageIcon::Information);
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(ReadAllTables("SYSTEM"), banks);
}

// The disk fills and the user has no second one: Cancel at its prompt ends the backup, which
// says so and leaves nothing on the disk. Cancel at the first prompt ends it without a word.
TEST_F(StewardDialogsTest, ACancelledBackupSaysSoAndLeavesNothing) {
    databases().CreateTaskDatabase("Harbour", "9", 0);
    backup_test::FillingDisks filling;
    filling.capacity[disk1] = 200;
    DiskSet smallDisks(prompts, filling);
    CStewardDlg main(smallDisks);
    main.EnsureCreated();
    main.show();
    const auto backUpHarbour = [&] {
        AnswerNextModal([&](QWidget* modal) {
            auto* backup = dynamic_cast<CBackupDlg*>(modal);
            ASSERT_NE(backup, nullptr);
            backup->Item<QListWidget>(1019)->setCurrentRow(0);
            Click(*backup, DialogResult::Ok);
        });
        Click(main, 1015);
    };
    prompts.pathAnswers = {disk1, std::nullopt};
    backUpHarbour();
    EXPECT_TRUE(prompts.pathAnswers.empty());
    EXPECT_TRUE(fs::is_empty(disk1));
    EXPECT_EQ(sink->shown,
              std::vector<std::string>{"The backup of Harbour is cancelled.\nWhat was written of "
                                       "it is removed."});

    sink->shown.clear();
    prompts.pathAnswers = {std::nullopt};
    backUpHarbour();
    EXPECT_TRUE(prompts.pathAnswers.empty());
    EXPECT_TRUE(sink->shown.empty()) << sink->All();
}

// How a task's file is damaged: emptied (`: > data/NAME.db`), cut short after its first 20000
// bytes, or with the head of the page that holds table Meas written over.
enum class Damage { Emptied, Truncated, Malformed };

void DamageTaskFile(const std::string& name, const fs::path& file, Damage damage) {
    std::uintmax_t measPage = 0;
    {
        CDatabase database;
        database.Open(ConnectString(name));
        OdbcStatement statement(database.Handle());
        statement.Execute("SELECT (rootpage - 1) * (SELECT page_size FROM pragma_page_size) "
                          "FROM sqlite_master WHERE name = 'Meas'");
        ASSERT_TRUE(statement.Fetch());
        measPage = static_cast<std::uintmax_t>(statement.GetInteger(1));
    }
    ASSERT_FALSE(fs::exists(file.string() + "-wal")); // all of the task is in its file
    std::string bytes = backup_test::ReadBytes(file);
    if (damage == Damage::Emptied) {
        bytes.clear();
    } else if (damage == Damage::Truncated) {
        bytes.resize(20000);
    } else {
        bytes.replace(measPage, 32, std::string(32, 'X'));
    }
    backup_test::WriteBytes(file, bytes);
}

// The task's file and the files SQLite keeps beside it, with their bytes.
std::map<std::string, std::string> TaskFileBytes(const fs::path& file) {
    std::map<std::string, std::string> files;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const fs::path path = file.string() + suffix;
        if (fs::exists(path)) {
            files[path.filename().string()] = backup_test::ReadBytes(path);
        }
    }
    return files;
}

// A task whose file cannot be read, or holds no task, is not backed up: its backup ends with the
// reason and leaves no file, and the full backup lists it among the files not written while it
// writes the filter information and the other tasks whole. Neither changes the task's file.
TEST_F(StewardDialogsTest, ATaskThatCannotBeReadIsNeitherBackedUpNorReportedComplete) {
    const std::string harbour = databases().CreateTaskDatabase("Harbour", "9", 0);
    Execute(
        harbour,
        "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) VALUES ('2026-05-01 10:00:00', 1, 2.5)");
    const std::string bay = databases().CreateTaskDatabase("Bay", "9", 1);
    Execute(bay, "INSERT INTO [Event] ([EventType], [EventText]) VALUES (0, 'zero air')");
    Execute("SYSTEM", "INSERT INTO [Bank] ([ID], [Filter], [Bank], [GasName]) VALUES (1, 0, 1, 'CO2')");
    const auto filterInformation = [] {
        const TableValues system = ReadAllTables("SYSTEM");
        return std::pair{system.at("Bank"), system.at("BankSet")};
    };
    const auto banks = filterInformation();
    CStewardDlg& main = ShowMainDialog();
    DialogUser user;
    struct Case {
        const char* description;
        Damage damage;
        std::string reason; // why it was not backed up, after "Error while backing up!"
        const char* detail; // what the database said, if anything
        bool asksForDisk;   // a file whose tables can be listed is read up to its damage
    };
    for (const Case& c :
         {Case{"Emptied", Damage::Emptied,
               "The file # does not hold the tables of a measurement task: it is empty.", nullptr, false},
          Case{"Truncated", Damage::Truncated, "Unable to list the tables",
               "database disk image is malformed", false},
          Case{"Malformed", Damage::Malformed, "Unable to read a row of table Meas",
               "database disk image is malformed", true}}) {
        SCOPED_TRACE(c.description);
        const std::string damaged = databases().CreateTaskDatabase(c.description, "9", 0);
        Execute(damaged, "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) "
                         "VALUES ('2026-05-01 10:00:00', 1, 7.5)");
        DamageTaskFile(damaged, databases().TaskFile(damaged), c.damage);
        const auto bytes = TaskFileBytes(databases().TaskFile(damaged));
        std::string reason = c.reason;
        if (const std::size_t at = reason.find('#'); at != std::string::npos) {
            reason.replace(at, 1, databases().TaskFile(damaged).string());
        }

        sink->shown.clear();
        const std::string single = folder.Disk(std::string("single-") + c.description);
        user.backupChoice = c.description;
        user.folders = {single};
        Click(main, 1015);
        EXPECT_EQ(user.folders.empty(), c.asksForDisk);
        EXPECT_TRUE(fs::is_empty(single));
        ASSERT_EQ(sink->shown.size(), 1u) << sink->All();
        EXPECT_TRUE(sink->shown[0].starts_with("Error while backing up!\n\n" + reason)) << sink->shown[0];
        if (c.detail != nullptr) {
            EXPECT_NE(sink->shown[0].find(c.detail), std::string::npos) << sink->shown[0];
        }
        EXPECT_EQ(TaskFileBytes(databases().TaskFile(damaged)), bytes);

        sink->shown.clear();
        const std::string full = folder.Disk(std::string("full-") + c.description);
        user.folders = {full};
        Click(main, 1020);
        EXPECT_TRUE(user.folders.empty());
        ASSERT_EQ(sink->shown.size(), 2u) << sink->All();
        EXPECT_TRUE(sink->shown[0].starts_with("Error while backing up!\n\n" + reason)) << sink->shown[0];
        EXPECT_EQ(sink->shown[1], "The full backup is not complete. These files were not written:\n" +
                                      std::string(c.description) + ".MEA");
        EXPECT_EQ(TaskFileBytes(databases().TaskFile(damaged)), bytes);
        std::vector<std::string> written;
        for (const auto& entry : fs::directory_iterator(full)) {
            written.push_back(entry.path().filename().string());
        }
        std::sort(written.begin(), written.end());
        EXPECT_EQ(written, (std::vector<std::string>{"Bay.CAL", "Harbour.MEA", "SYSTEM.SYB"}));

        // What was written restores to what was backed up.
        Execute("SYSTEM", "UPDATE [Bank] SET [GasName] = 'CH4'");
        ASSERT_TRUE(operations.RestoreFile(full + "SYSTEM.SYB", descriptions)) << sink->All();
        EXPECT_EQ(filterInformation(), banks);
        for (const auto& [file, original, kind] :
             {std::tuple{"Harbour.MEA", harbour, 0}, std::tuple{"Bay.CAL", bay, 1}}) {
            descriptions.answers = {"Copy"};
            ASSERT_TRUE(operations.RestoreFile(full + file, descriptions)) << sink->All();
            const std::optional<TaskListEntry> copy = databases().FindTask("Copy", kind);
            ASSERT_TRUE(copy);
            EXPECT_EQ(ReadAllTables(copy->name), ReadAllTables(original)) << file;
            databases().DeleteTask(copy->name, kind);
        }
        databases().DeleteTask(damaged, 0);
    }
}

// Tasks whose backup files would meet: descriptions that become one file name, one that differs
// from them only in its case (one name on the file systems of removable disks), one description
// twice, and one that is the numbered name of another. The full backup gives each a file of its
// own without asking to overwrite any, and each file restores to its task, table by table.
TEST_F(StewardDialogsTest, EveryTaskOfAFullBackupGetsAFileOfItsOwn) {
    struct Task {
        const char* description;
        int kind;
        const char* file;
        std::string name;
    };
    std::vector<Task> tasks = {
        {"Coll:1", 1, "Coll_1.CAL", {}},
        {"Coll:1", 0, "Coll_1.MEA", {}},
        {"Coll/1", 0, "Coll_1 (3).MEA", {}},
        {"coll_1", 0, "coll_1 (4).MEA", {}},
        {"Twin", 0, "Twin.MEA", {}},
        {"Twin", 0, "Twin (2).MEA", {}},
        {"Coll_1 (2)", 0, "Coll_1 (2).MEA", {}},
    };
    std::vector<std::string> expectedFiles = {"SYSTEM.SYB"};
    for (Task& task : tasks) {
        task.name = databases().CreateTaskDatabase(task.description, "9", task.kind);
        // Each task holds a row of its own, so that a file written over shows.
        Execute(task.name, "INSERT INTO [Event] ([EventType], [EventText]) VALUES (0, ?)",
                {DbValue::Text(std::string("the task of ") + task.file)});
        expectedFiles.push_back(task.file);
    }
    std::sort(expectedFiles.begin(), expectedFiles.end());
    CStewardDlg& main = ShowMainDialog();
    DialogUser user;
    user.folders = {disk1};
    Click(main, 1020);
    EXPECT_EQ(boxes.ShownTexts(), "");
    EXPECT_EQ(sink->shown, std::vector<std::string>{"The full backup is complete."});
    std::vector<std::string> written;
    for (const auto& entry : fs::directory_iterator(disk1)) {
        written.push_back(entry.path().filename().string());
    }
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, expectedFiles);

    for (std::size_t i = 0; i < tasks.size(); ++i) {
        const Task& task = tasks[i];
        SCOPED_TRACE(task.file);
        const std::string restored = "Restored " + std::to_string(i);
        main.SetFileChooser([&](QWidget*) { return std::optional<std::string>(disk1 + task.file); });
        user.descriptions = {restored};
        user.proposals.clear();
        Click(main, 1016);
        EXPECT_EQ(user.proposals, std::vector<std::string>{task.description});
        EXPECT_EQ(sink->shown.back(), "The task " + restored + " is restored.");
        const std::optional<TaskListEntry> copy = databases().FindTask(restored, task.kind);
        ASSERT_TRUE(copy);
        EXPECT_EQ(ReadAllTables(copy->name), ReadAllTables(task.name));
    }
}

// A task backed up twice over three small disks, with rows deleted in between. Each prompt for a
// further disk offers the folder of the disk before. A restore that is given a part of the other
// run is told which part of which run that is and is asked for the disk again; it restores nothing
// of the mix. The parts of one run restore the task as that run saw it, table by table.
TEST_F(StewardDialogsTest, ARestoreTakesOnlyThePartsOfOneBackupRun) {
    const std::string name = databases().CreateTaskDatabase("Long", "1", 0);
    Execute(name, "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) "
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600) "
                  "SELECT '2026-01-01 12:00:00', i, CAST(i AS REAL) / 8 FROM n");
    // Each disk takes three eighths of the whole backup, so that it needs three.
    const auto whole = fs::file_size(BackUp("Long", name, 0));
    fs::remove(disk1 + "Long.MEA");
    backup_test::FixedFreeSpace small;
    std::vector<std::string> disk;
    for (int i = 1; i <= 6; ++i) {
        disk.push_back(folder.Disk("disk" + std::to_string(i)));
        small.bytes[disk.back()] = whole * 3 / 8;
    }
    DiskSet smallDisks(screenPrompts, small);
    CStewardDlg main(smallDisks);
    main.EnsureCreated();
    main.show();
    DialogUser user;
    user.backupChoice = "Long";
    const auto backUp = [&](std::size_t first) {
        user.prompts.clear();
        user.folders = {disk[first], disk[first + 1], disk[first + 2]};
        Click(main, 1015);
        EXPECT_TRUE(user.folders.empty());
        EXPECT_EQ(sink->shown.back(), "The backup of Long is complete:\n" + disk[first] + "Long.MEA\n" +
                                          disk[first + 1] + "Long.002\n" + disk[first + 2] + "Long.003");
        // The first prompt of a run offers no folder of its own.
        EXPECT_EQ(std::vector<DialogUser::Prompt>(user.prompts.begin() +
                                                      std::min<std::size_t>(user.prompts.size(), 1),
                                                  user.prompts.end()),
                  (std::vector<DialogUser::Prompt>{
                      {"Please insert disk 2\n in the selected drive", disk[first]},
                      {"Please insert disk 3\n in the selected drive", disk[first + 1]}}));
        return smallDisks.Run();
    };
    const std::string firstRun = backUp(0);
    Execute(name, "DELETE FROM [Meas] WHERE [MeasNo] BETWEEN 301 AND 330");
    const std::string secondRun = backUp(3);
    EXPECT_NE(firstRun, secondRun);

    // Disk 1 of the first run, then the disks of the second.
    boxes.Clear();
    main.SetFileChooser([&](QWidget*) { return std::optional<std::string>(disk[0] + "Long.MEA"); });
    user.prompts.clear();
    user.descriptions = {"Mixed"};
    user.folders = {disk[4], disk[5], std::nullopt};
    Click(main, 1016);
    const std::string asked = "Please insert disk 2\n in the selected drive";
    EXPECT_EQ(user.prompts,
              (std::vector<DialogUser::Prompt>{{asked, disk[0]}, {asked, disk[0]}, {asked, disk[0]}}));
    EXPECT_EQ(boxes.ShownTexts(),
              "The folder " + disk[4] + " holds Long.002 of the backup run " + secondRun +
                  " (disk 2),\nnot of the backup run " + firstRun +
                  " (disk 2).\nOnly the parts of one backup run are restored together.\n" + disk[5] +
                  "Long.002: No such file or directory\n");
    EXPECT_EQ(sink->shown.back(), "Error while restoring!");
    EXPECT_FALSE(databases().FindTask("Mixed", 0));
    EXPECT_EQ(databases().GetTaskLists(0).size(), 1u);

    // The disks of the second run.
    main.SetFileChooser([&](QWidget*) { return std::optional<std::string>(disk[3] + "Long.MEA"); });
    user.prompts.clear();
    user.descriptions = {"Second run"};
    user.folders = {disk[4], disk[5]};
    Click(main, 1016);
    EXPECT_EQ(sink->shown.back(), "The task Second run is restored.");
    const std::optional<TaskListEntry> restored = databases().FindTask("Second run", 0);
    ASSERT_TRUE(restored);
    EXPECT_EQ(ReadAllTables(restored->name), ReadAllTables(name));
}

TEST_F(StewardDialogsTest, TheFilterInfoChoiceDisablesTheTaskList) {
    databases().CreateTaskDatabase("Harbour", "9", 0);
    CBackupDlg dialog;
    AnswerNextModal([&](QWidget*) {
        dialog.Item<QRadioButton>(1022)->click();
        EXPECT_FALSE(dialog.Item<QListWidget>(1019)->isEnabled());
        Click(dialog, DialogResult::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), DialogResult::Ok);
    EXPECT_TRUE(dialog.systemChosen);
    EXPECT_EQ(dialog.chosenKind, 2);
    EXPECT_EQ(dialog.description, "SYSTEM");
    EXPECT_EQ(dialog.databaseName, "SYSTEM");
    EXPECT_EQ(dialog.serial, "");
}

// The path dialog offers the preset path first, takes only a folder that exists, adds the
// separator and leaves the program's working directory alone.
TEST_F(StewardDialogsTest, TheSelectPathDialogTakesOnlyAReachableFolder) {
    const QString workingDirectory = QDir::currentPath();
    const std::string typed = disk2.substr(0, disk2.size() - 1); // without the separator
    CSelectPathDlg dialog;
    dialog.path = disk1;
    dialog.message = "Please insert disk 2\n in the selected drive";
    QString first;
    AnswerNextModal([&](QWidget*) {
        auto* combo = dialog.Item<QComboBox>(1000);
        first = combo->currentText();
        combo->setEditText(QString::fromStdString(disk1 + "missing"));
        Click(dialog, DialogResult::Ok);
        combo->setEditText(QString::fromStdString(typed));
        Click(dialog, DialogResult::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), DialogResult::Ok);
    EXPECT_EQ(first.toStdString(), disk1);
    EXPECT_EQ(dialog.path, disk2);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_TRUE(boxes.Shown()[0].text.startsWith(
        QString::fromStdString("The directory " + disk1 + "missing/ is not valid")));
    EXPECT_EQ(QDir::currentPath(), workingDirectory);
}

// The folder of the disk before, when it is the root of a volume (a stick), is offered once, first.
TEST_F(StewardDialogsTest, TheSelectPathDialogOffersAVolumeRootOnce) {
    CSelectPathDlg dialog;
    dialog.path = "/";
    QStringList offered;
    AnswerNextModal([&](QWidget*) {
        auto* combo = dialog.Item<QComboBox>(1000);
        for (int i = 0; i < combo->count(); ++i) {
            offered.append(combo->itemText(i));
        }
        Click(dialog, DialogResult::Cancel);
    });
    dialog.DoModal();
    ASSERT_FALSE(offered.isEmpty());
    EXPECT_EQ(offered.front(), QStringLiteral("/"));
    EXPECT_EQ(offered.count(QStringLiteral("/")), 1);
}

// The remembered folder small2 is offered while the user types small, but Enter takes what was
// typed; the offer is taken only when the user chooses it. One Enter ends the dialog either way.
TEST_F(StewardDialogsTest, TheSelectPathDialogTakesTheTypedFolderNotACompletion) {
    const std::string small = folder.Disk("small");
    const std::string small2 = folder.Disk("small2");
    const std::string typed = small.substr(0, small.size() - 1);
    for (const bool chooseOffer : {false, true}) {
        SCOPED_TRACE(chooseOffer);
        CSelectPathDlg dialog;
        dialog.path = small2;
        AnswerNextModal([&](QWidget*) {
            auto* edit = dialog.Item<QComboBox>(1000)->lineEdit();
            // Keys go where the user's keys go: to the list of offers while it is shown.
            const auto keyTarget = [edit]() -> QWidget* {
                QWidget* popup = QApplication::activePopupWidget();
                return popup != nullptr ? popup : edit;
            };
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(edit, QString::fromStdString(typed));
            EXPECT_NE(QApplication::activePopupWidget(), nullptr) << "small2 is offered";
            if (chooseOffer) {
                QTest::keyClick(keyTarget(), Qt::Key_Down);
            }
            // One Enter, as in any dialog.
            QTest::keyClick(keyTarget(), Qt::Key_Return);
            if (dialog.isVisible()) {
                ADD_FAILURE() << "Enter left the dialog open";
                dialog.reject();
            }
        });
        ASSERT_EQ(dialog.DoModal(), DialogResult::Ok);
        EXPECT_EQ(dialog.path, chooseOffer ? small2 : small);
    }
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StewardDialogsTest, TheRestoreDialogRefusesAnEmptyDescription) {
    CRestoreDlg dialog;
    dialog.description = "Proposed";
    AnswerNextModal([&](QWidget*) {
        auto* edit = dialog.Item<QLineEdit>(1010);
        EXPECT_EQ(edit->text(), QStringLiteral("Proposed"));
        edit->clear();
        Click(dialog, DialogResult::Ok);
        edit->setText(QStringLiteral("Typed"));
        Click(dialog, DialogResult::Ok);
    });
    ASSERT_EQ(dialog.DoModal(), DialogResult::Ok);
    EXPECT_EQ(dialog.description, "Typed");
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Please type a string"));
}

} // namespace

// F1 in the main dialog and in a dialog, and a dialog's Help button, open the manual; without the
// manual in the program folder each says so.
TEST_F(StewardDialogsTest, HelpAndF1OpenTheManualOrSayWhy) {
    const DataStringIds previous = GetDataStringIds();
    DataStringIds ids;
    ids.manualFileName = 102;
    ids.unableToOpenManual = 110;
    SetDataStringIds(ids);
    SetStringTable(std::make_shared<MapStringTable>(
        std::map<int, std::string>{{102, "TarnPC Software Manual.pdf"}, {110, "Unable to open manual"}}));
    GetSystemDatabase().SetBaseDirectory(Base());

    DialogDiskPrompts prompts;
    StatvfsFreeSpace space;
    DiskSet screenDisks(prompts, space);
    CStewardDlg main(screenDisks);
    main.EnsureCreated();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
    QTest::keyClick(&main, Qt::Key_F1);
    CBackupDlg backup(&main);
    backup.EnsureCreated();
    backup.show();
    backup.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&backup));
    QTest::keyClick(&backup, Qt::Key_F1);
    for (QPushButton* button : backup.findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("&Help")) {
            button->click();
        }
    }
    const std::string manual = (Base() / "TarnPC Software Manual.pdf").string();
    EXPECT_EQ(sink->shown, std::vector<std::string>(3, "Unable to open manual\n\nThe manual's file\n" +
                                                           manual + "\nis missing."));

    // With the manual in place, an opener that finds no program for it is reported too.
    std::ofstream(manual) << "%PDF-1.4\n";
    sink->shown.clear();
    {
        const DesktopOpenerOnPath opener(3);
        QTest::keyClick(&backup, Qt::Key_F1);
        ASSERT_TRUE(WaitWithEvents([&] { return opener.Ended(); }));
        EXPECT_EQ(opener.OpenedFile(), manual);
    }
    EXPECT_EQ(sink->shown,
              std::vector<std::string>{"Unable to open manual\n\nThe manual is the file\n" + manual +
                                       "\nbut no program to show it could be started."});
    fs::remove(manual);

    SetDataStringIds(previous);
    GetSystemDatabase().SetBaseDirectory(FindProgramFolder());
}
