#include "DatabaseWriteLock.h"
#include "MessageBoxSink.h"
#include "QtTestApplication.h"
#include "StandardCommands.h"
#include "StewardApp.h"
#include "StewardDialogs.h"
#include "StewardFixture.h"
#include "TaskLeftovers.h"
#include "UserFilePermissions.h"

#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using namespace steward_test;
namespace fs = std::filesystem;

class StewardDeleteTest : public StewardFixture {
protected:
    // Delete in the main dialog: the task with the description chosen in the Delete dialog, OK,
    // Yes to the question, Close. The descriptions the dialog lists afterwards.
    std::vector<std::string> DeleteFromTheMainDialog(const std::string& description) {
        CStewardDlg main(screenDisks);
        main.EnsureCreated();
        main.show();
        std::vector<std::string> listed;
        AnswerNextModal([&](QWidget* modal) {
            auto* remove = dynamic_cast<CDeleteDlg*>(modal);
            ASSERT_NE(remove, nullptr);
            auto* list = remove->Item<QListWidget>(1019);
            const QList<QListWidgetItem*> found =
                list->findItems(QString::fromStdString(description), Qt::MatchExactly);
            ASSERT_EQ(found.size(), 1);
            list->setCurrentItem(found.front());
            remove->Item<QPushButton>(DialogResult::Ok)->click();
            for (int row = 0; row < list->count(); ++row) {
                listed.push_back(list->item(row)->text().toStdString());
            }
            remove->Item<QPushButton>(1003)->click();
        });
        main.Item<QPushButton>(1019)->click();
        return listed;
    }

    // What a deletion may change: the list rows, the files of the data folder, the data sources.
    struct Stored {
        std::vector<TaskListEntry> tasks;
        std::vector<std::string> files;
        std::map<std::string, std::vector<std::string>> sources;
        friend bool operator==(const Stored& a, const Stored& b) {
            const auto same = [](const TaskListEntry& x, const TaskListEntry& y) {
                return x.description == y.description && x.name == y.name && x.serial == y.serial;
            };
            return std::equal(a.tasks.begin(), a.tasks.end(), b.tasks.begin(), b.tasks.end(), same) &&
                   a.files == b.files && a.sources == b.sources;
        }
    };
    Stored Now() const {
        std::vector<std::string> files;
        for (const std::string& file : TaskFilesIn(Base() / "data")) {
            if (file.ends_with(".db")) {
                files.push_back(file);
            }
        }
        std::sort(files.begin(), files.end());
        return {StoredTaskRows(), files, DataSourcesIn(odbc.IniFile())};
    }

    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink scopedBoxes{boxes};
    DialogDiskPrompts screenPrompts;
    StatvfsFreeSpace screenSpace;
    DiskSet screenDisks{screenPrompts, screenSpace};
};

// A deletion that cannot be done whole changes nothing and says why: the system database locked by
// another program or read-only, the data-source file or the data folder not writable. Once the
// cause is gone, the same deletion takes the task's row, file and data source.
TEST_F(StewardDeleteTest, ADeletionThatCannotBeDoneWholeChangesNothingAndSaysWhy) {
    const std::string kept = databases().CreateTaskDatabase("Airport", "9", 0);
    const fs::path system = Base() / "data" / "SYSTEM.db";
    const fs::path file = Base() / "data" / "KNAAAAAA.db";
    DatabaseWriteLock otherProgram(TARN_SQLITE3, system, odbc.Path());
    struct Case {
        const char* name;
        std::function<bool()> cause; // false when it cannot be brought about here
        std::function<void()> undo;
        std::string reason;
    };
    const auto permissions = std::make_shared<std::unique_ptr<UserFilePermissions>>();
    const auto withPermissions = [permissions](const fs::path& path, mode_t mode) {
        return [permissions, path, mode] {
            *permissions = std::make_unique<UserFilePermissions>();
            return ::chmod(path.c_str(), mode) == 0 && (*permissions)->Hold();
        };
    };
    const auto restore = [permissions](const fs::path& path, mode_t mode) {
        return [permissions, path, mode] {
            permissions->reset();
            ::chmod(path.c_str(), mode);
        };
    };
    const std::vector<Case> cases = {
        {"locked", [&] { return otherProgram.Hold(); }, [&] { otherProgram.Release(); },
         "database is locked"},
        // The database engine keeps the files of a process's earlier connections open and would use
        // them again: the file is made read-only with no connection to it, as before a start.
        {"read-only system database",
         [&] {
             databases().Close();
             return withPermissions(system, 0444)();
         },
         restore(system, 0644), "attempt to write a readonly database"},
        {"data-source file not writable", withPermissions(odbc.Path(), 0555), restore(odbc.Path(), 0755),
         "Unable to remove the data source VALDOR:KNAAAAAA: " + odbc.IniFile().string() +
             ": Permission denied"},
        {"data folder not writable", withPermissions(Base() / "data", 0555), restore(Base() / "data", 0755),
         file.string() + ": Permission denied"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ASSERT_EQ(databases().CreateTaskDatabase("Kn", "9", 0), "KNAAAAAA");
        const Stored before = Now();
        ForgetSaid();
        if (!test.cause()) {
            test.undo();
            GTEST_SKIP() << test.name << " cannot be brought about here";
        }
        const std::vector<std::string> listed = DeleteFromTheMainDialog("Kn");
        test.undo();
        EXPECT_EQ(sink->shown, std::vector<std::string>{"Error handling datasource\n\n" + test.reason +
                                                        "\nThe task Kn is kept as it was."});
        EXPECT_EQ(listed, (std::vector<std::string>{"Airport", "Kn"}));
        EXPECT_TRUE(Now() == before);

        ForgetSaid();
        EXPECT_EQ(DeleteFromTheMainDialog("Kn"), std::vector<std::string>{"Airport"});
        EXPECT_EQ(Said(), "");
        EXPECT_FALSE(fs::exists(file));
        EXPECT_EQ(DataSourcesIn(odbc.IniFile()).count("VALDOR:KNAAAAAA"), 0u);
        EXPECT_TRUE(fs::exists(Base() / "data" / (kept + ".db")));
    }
}

// Two rows of the list name one file (an older program gave a listed name without its file to a
// new task): deleting the stale row takes only the row, and the live task keeps its file, its
// measurements and its data source.
TEST_F(StewardDeleteTest, DeletingARowWhoseFileAnotherRowNamesKeepsTheFile) {
    const std::string live = databases().CreateTaskDatabase("Mn", "9", 0);
    for (int n = 1; n <= 6; ++n) {
        Execute(live, "INSERT INTO [Meas] ([MeasTime], [MeasNo], [FilterValues1]) VALUES ('2026-05-01 10:0" +
                          std::to_string(n) + ":00', " + std::to_string(n) + ", 2.5)");
    }
    Execute("SYSTEM", "INSERT INTO [DBList] ([DBName], [DBDesc], [DBSerial]) VALUES (?, 'Kn', '9')",
            {DbValue::Text(live)});
    const auto sources = DataSourcesIn(odbc.IniFile());

    EXPECT_EQ(DeleteFromTheMainDialog("Kn"), std::vector<std::string>{"Mn"});
    EXPECT_EQ(Said(), "");
    const std::vector<TaskListEntry> tasks = StoredTaskRows();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].description, "Mn");
    EXPECT_EQ(tasks[0].name, live);
    EXPECT_EQ(ReadAllTables(live).at("Meas").size(), 6u);
    EXPECT_EQ(DataSourcesIn(odbc.IniFile()), sources);
}

} // namespace
