#include "ChildProgram.h"
#include "OdbcStatement.h"
#include "OnlineSessionFixture.h"
#include "TaskDialogIds.h"
#include "TaskLeftovers.h"
#include "TaskNames.h"
#include "UserFilePermissions.h"

#include <QPointer>
#include <QRadioButton>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>

namespace {

class OnlineTaskLists : public OnlineSession {
protected:
    // What another program does on the same program folder: the task-list program in a process of
    // its own. True when it went through.
    ::testing::AssertionResult RunOtherProgram(const std::vector<std::string>& arguments) {
        const std::filesystem::path log = folder.Path() / "other.log";
        const int status =
            RunChildProgram(TARN_TASK_LIST_RUNNER, arguments, {"TARNPC_HOME=" + Base().string()}, log);
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            return ::testing::AssertionSuccess();
        }
        std::ifstream in(log);
        std::stringstream text;
        text << in.rdbuf();
        return ::testing::AssertionFailure() << "status " << status << ":\n" << text.str();
    }

    // The descriptions of the stored measurement tasks with their names.
    static std::multimap<std::string, std::string> StoredTasks() {
        std::multimap<std::string, std::string> tasks;
        for (const TaskListEntry& task : StoredTaskRows()) {
            tasks.emplace(task.description, task.name);
        }
        return tasks;
    }

    // A column of the stored global settings.
    static std::string StoredSetting(const std::string& column) {
        CDatabase database;
        database.Open(ConnectString(SystemDatabaseName));
        OdbcStatement statement(database.Handle());
        statement.Execute("SELECT [" + column + "] FROM [Global]");
        return statement.Fetch() ? statement.GetText(1) : std::string();
    }
};

// Another program makes a task while this one runs: File > New with the same description is
// refused at once (its first action, too), and the task is in the list of File > Open at once.
TEST_F(OnlineTaskLists, ATaskAnotherProgramMadeIsKnownToNewAndOpenAtOnce) {
    StartProgram();
    ASSERT_TRUE(RunOtherProgram({"new", "Stale check", "T0001234"}));

    bool stayed = false;
    Answer([&stayed](QWidget* dialog) {
        const QPointer<QWidget> open = dialog;
        QWidget* edit = Control(dialog, CNewTaskDlg::DescriptionEdit);
        ASSERT_NE(edit, nullptr);
        Click(edit);
        QTest::keyClicks(edit, QStringLiteral("Stale check"));
        QTest::keyClick(edit, Qt::Key_Return);
        stayed = open && open->isVisible();
        if (stayed) {
            QTest::keyClick(edit, Qt::Key_Escape);
        }
    });
    Pick(QStringLiteral("File"), QStringLiteral("New"));
    EXPECT_TRUE(stayed) << "the dialog took the description";
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{TaskString::TaskExists}) << messages.ShownTexts();
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(StoredTasks().count("Stale check"), 1u);

    OpenTask(QStringLiteral("Stale check"));
    EXPECT_EQ(system().GetTaskName(), "STALEACH");
}

// A task listed without its file (removed by hand, or by a deletion that failed midway) keeps its
// name: File > New gives a task whose description leads to the same name the next free one, so
// that no two rows of the list name one file.
TEST_F(OnlineTaskLists, ANameListedWithoutItsFileIsNotGivenToANewTask) {
    StartProgram();
    NewTask(QStringLiteral("Mn"));
    ASSERT_EQ(system().GetTaskName(), "MNAAAAAA");
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    for (const char* part : {".db", ".db-wal", ".db-shm"}) {
        std::filesystem::remove(Base() / "data" / (std::string("MNAAAAAA") + part));
    }

    NewTask(QStringLiteral("MN"));
    EXPECT_EQ(system().GetTaskName(), "NNAAAAAA");
    const auto tasks = StoredTasks();
    ASSERT_EQ(tasks.size(), 2u);
    EXPECT_EQ(tasks.find("Mn")->second, "MNAAAAAA");
    EXPECT_EQ(tasks.find("MN")->second, "NNAAAAAA");
}

// Another program changes a unit while this one runs; this one's Units dialog shows it, and the
// unit this one changes there is stored beside it: neither program puts back the other's.
TEST_F(OnlineTaskLists, AUnitAnotherProgramChangedIsShownAndKept) {
    StartProgram();
    ASSERT_EQ(StoredSetting("PressureUnit"), "2"); // kPa
    ASSERT_TRUE(RunOtherProgram({"unit", "pressure", "1"}));

    bool mmHgShown = false;
    Answer([&mmHgShown](QWidget* dialog) {
        auto* mmHg = qobject_cast<QRadioButton*>(Control(dialog, 1028));
        auto* milligrams = qobject_cast<QRadioButton*>(Control(dialog, 1207));
        ASSERT_NE(mmHg, nullptr);
        ASSERT_NE(milligrams, nullptr);
        mmHgShown = mmHg->isChecked();
        Click(milligrams);
        QTest::keyClick(Focus(dialog), Qt::Key_Return);
    });
    Pick(QStringLiteral("Options"), QStringLiteral("Units..."));
    EXPECT_TRUE(mmHgShown);
    EXPECT_EQ(StoredSetting("PressureUnit"), "1");
    EXPECT_EQ(StoredSetting("GasConcUnit"), "1"); // mg/m³
    EXPECT_EQ(system().GetPressureUnit(), 1);
}

// A task file the user may read but not write, or not read at all: Open says so, with the file,
// and leaves the task closed. The permissions hold for the program as they hold for a user.
TEST_F(OnlineTaskLists, ATaskFileWithoutPermissionIsRefusedWithTheTruth) {
    StartProgram();
    NewTask(QStringLiteral("Kn"));
    ASSERT_EQ(system().GetTaskName(), "KNAAAAAA");
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    const std::filesystem::path file = Base() / "data" / "KNAAAAAA.db";
    struct Case {
        mode_t mode;
        const char* access;
    };
    for (const Case& test : {Case{0444, "write"}, Case{0000, "read"}}) {
        SCOPED_TRACE(test.access);
        ASSERT_EQ(::chmod(file.c_str(), test.mode), 0);
        messages.Clear();
        {
            const UserFilePermissions permissions;
            if (!permissions.Hold()) {
                GTEST_SKIP() << "file permissions cannot be made to hold here";
            }
            PickInOpenDialog(QStringLiteral("Kn"));
        }
        EXPECT_FALSE(system().IsTaskOpen());
        EXPECT_EQ(messages.ShownTexts(),
                  "Unable to open measurement task \"Kn\" (KNAAAAAA): no permission to " +
                      std::string(test.access) + " the task file " + file.string() + ".\n");
        ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    }
    OpenTask(QStringLiteral("Kn"));
}

} // namespace
