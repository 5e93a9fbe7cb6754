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
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <tuple>

namespace {

using namespace steward_test;
namespace fs = std::filesystem;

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
    EXPECT_TRUE(backup_test::ReadBytes(disk1 + "Harbour.MEA").ends_with("#EOB:\r\n"));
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
        EXPECT_TRUE(backup_test::ReadBytes(disk3 + file).ends_with("#EOB:\r\n")) << file;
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

// How a task's file is damaged: cut short after its first 20000 bytes, or with the head of the
// page that holds table Meas written over.
enum class Damage { Truncated, Malformed };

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
    if (damage == Damage::Truncated) {
        bytes.resize(20000);
    } else {
        bytes.replace(measPage, 32, std::string(32, 'X'));
    }
    backup_test::WriteBytes(file, bytes);
}

// A task whose file cannot be read is not backed up: its backup ends with the database's error
// and leaves no file, and the full backup lists it among the files not written while it writes
// the filter information and the other tasks whole.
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
    struct Case {
        const char* description;
        Damage damage;
        const char* unread; // what could not be read
    };
    for (const Case& c : {Case{"Truncated", Damage::Truncated, "Unable to list the tables"},
                          Case{"Malformed", Damage::Malformed, "Unable to read a row of table Meas"}}) {
        SCOPED_TRACE(c.description);
        const std::string damaged = databases().CreateTaskDatabase(c.description, "9", 0);
        Execute(damaged, "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) "
                         "VALUES ('2026-05-01 10:00:00', 1, 7.5)");
        DamageTaskFile(damaged, databases().TaskFile(damaged), c.damage);

        sink->shown.clear();
        const std::string single = folder.Disk(std::string("single-") + c.description);
        BackUpFromTheMainDialog(
            main,
            [&](CBackupDlg& backup) {
                auto* list = backup.Item<QListWidget>(1019);
                const QList<QListWidgetItem*> found = list->findItems(c.description, Qt::MatchExactly);
                ASSERT_EQ(found.size(), 1);
                list->setCurrentItem(found.front());
            },
            single);
        EXPECT_TRUE(fs::is_empty(single));
        ASSERT_EQ(sink->shown.size(), 1u) << sink->All();
        EXPECT_TRUE(sink->shown[0].starts_with("Error while backing up!\n\n" + std::string(c.unread)))
            << sink->shown[0];
        EXPECT_NE(sink->shown[0].find("database disk image is malformed"), std::string::npos)
            << sink->shown[0];

        sink->shown.clear();
        const std::string full = folder.Disk(std::string("full-") + c.description);
        AnswerNextModal([&](QWidget* modal) {
            auto* select = dynamic_cast<CSelectPathDlg*>(modal);
            ASSERT_NE(select, nullptr);
            select->Item<QComboBox>(1000)->setEditText(QString::fromStdString(full));
            Click(*select, DialogResult::Ok);
        });
        Click(main, 1020);
        ASSERT_FALSE(sink->shown.empty());
        EXPECT_EQ(sink->shown.back(), "The full backup is not complete. These files were not written:\n" +
                                          std::string(c.description) + ".MEA");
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

// The remembered folder small2 may be offered while the user types small, but OK takes what was
// typed; the offer is taken only when the user chooses it.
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
            if (chooseOffer) {
                QTest::keyClick(keyTarget(), Qt::Key_Down);
            }
            QTest::keyClick(keyTarget(), Qt::Key_Return);
            if (dialog.isVisible()) {
                QTest::keyClick(keyTarget(), Qt::Key_Return);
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
