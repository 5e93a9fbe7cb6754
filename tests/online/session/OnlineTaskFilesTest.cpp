#include "MeasurementNumbersText.h"
#include "MeasurementStore.h"
#include "OnlineSessionFixture.h"
#include "OpenDescriptors.h"
#include "StoredMeasNumbers.h"

#include <ostream>
#include <regex>
#include <set>

namespace {

constexpr int DatabaseError = 148;
constexpr int StopMeasurementQuestion = 167;

// Every measurement number a message names, as MeasurementNumbersText writes them ("4", "4, 5",
// "5 to 7"): after "measurement(s) " up to ", received", and inside "(...)".
std::set<std::int32_t> NamedNumbers(const std::string& text) {
    std::set<std::int32_t> numbers;
    const std::regex list(R"(measurements? ([0-9, to]+), received|could not be stored \(([0-9, to]+)\))");
    for (auto match = std::sregex_iterator(text.begin(), text.end(), list); match != std::sregex_iterator();
         ++match) {
        const std::string runs = (*match)[1].matched ? (*match)[1].str() : (*match)[2].str();
        const std::regex run(R"((\d+)(?: to (\d+))?)");
        for (auto part = std::sregex_iterator(runs.begin(), runs.end(), run); part != std::sregex_iterator();
             ++part) {
            const std::int32_t first = std::stoi((*part)[1]);
            const std::int32_t last = (*part)[2].matched ? std::stoi((*part)[2]) : first;
            for (const std::int32_t n : NumbersFromTo(first, last)) {
                numbers.insert(n);
            }
        }
    }
    return numbers;
}

// The online program measuring into a task whose files the test changes from outside, as a
// user does from a shell.
class OnlineTaskFiles : public OnlineSession {
protected:
    std::filesystem::path TaskFile() const { return Base() / "data" / (system().GetTaskName() + ".db"); }
    static std::int32_t Received() { return MeasurementStore::GetLastStored().GetNumber(); }

    void WaitForMore(int count) {
        const std::int32_t before = Received();
        ASSERT_TRUE(WaitWithEvents([&] { return Received() >= before + count; }));
    }

    // File > Close, and the task's files let go of once its windows have gone.
    void CloseTask(const std::filesystem::path& file) {
        Pick(QStringLiteral("File"), QStringLiteral("Close"));
        ASSERT_FALSE(system().IsTaskOpen());
        EXPECT_TRUE(WaitWithEvents([&] { return OpenDescriptorsOf(file) == 0; }))
            << OpenDescriptorsOf(file) << " descriptors of " << file;
        EXPECT_EQ(LeftBeside(file), std::vector<std::string>{});
    }
};

// What the user does to the task's files while it measures.
enum class FileChange {
    Remove,    // rm NAME.db (the test keeps a second name of the file to look into it)
    MoveAway,  // mv NAME.db elsewhere
    Replace,   // mv NAME.db elsewhere, then another task file is put under the name
    RemoveLog, // rm NAME.db-wal
};

// The reason the program gives for the change.
std::string LostText(FileChange change, const std::filesystem::path& file) {
    switch (change) {
    case FileChange::Replace:
        return "the task's file " + file.string() + " was replaced by another file while the task was open";
    case FileChange::RemoveLog:
        return "the task's write-ahead log " + file.string() +
               "-wal was removed or replaced while the task was open";
    default:
        return "the task's file " + file.string() +
               " is gone: it was removed or moved away while the task was open";
    }
}

struct FileCase {
    const char* name;
    FileChange change;
};

void PrintTo(const FileCase& fileCase, std::ostream* out) {
    *out << fileCase.name;
}

class OnlineTaskFileGone : public OnlineTaskFiles, public ::testing::WithParamInterface<FileCase> {};

// The program notices at the next measurement that its task file is gone or replaced, or its
// write-ahead log removed, and says so once, naming the measurement it received and could not
// store; it stores nothing more there (a file put in its place stays as it was), Stop says nothing
// more, and Close names the measurements received since. The numbers named are exactly those the
// task's file lacks, which holds every measurement stored before; no write-ahead log or shared
// memory is left under the name, and the program holds no descriptor of the files.
TEST_P(OnlineTaskFileGone, IsNoticedSaidOnceAndTheMeasurementsNotStoredAreNamed) {
    StartProgram();
    NewTask(QStringLiteral("File gone"));
    MeasureFilterA();
    StartNow();
    const std::filesystem::path file = TaskFile();
    const std::filesystem::path kept = folder.Path() / "kept.db";
    messages.Clear();
    switch (GetParam().change) {
    case FileChange::Remove:
        std::filesystem::create_hard_link(file, kept);
        std::filesystem::remove(file);
        break;
    case FileChange::MoveAway:
        std::filesystem::rename(file, kept);
        break;
    case FileChange::Replace:
        std::filesystem::rename(file, kept);
        std::filesystem::copy_file(Base() / "prototyp" / "meas.db", file);
        break;
    case FileChange::RemoveLog:
        std::filesystem::remove(file.string() + "-wal");
        break;
    }
    ASSERT_TRUE(WaitWithEvents([this] { return !messages.Shown().empty(); }));
    const std::string noticed = messages.Shown().front().text.toStdString();
    const std::int32_t lostFrom = *NamedNumbers(noticed).begin();
    const std::string lost = LostText(GetParam().change, file);
    EXPECT_EQ(noticed, "Database error\n\nstoring measurement " + std::to_string(lostFrom) + ": " + lost +
                           "\n\nNothing more can be stored in the task: measurement " +
                           std::to_string(lostFrom) +
                           ", received but not stored, is lost, and so is every one received after it. "
                           "Close the task.");
    WaitForMore(2);

    messages.Clear();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{}) << messages.ShownTexts();
    const std::int32_t last = Received();

    CloseTask(file);
    ASSERT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << messages.ShownTexts();
    EXPECT_EQ(messages.Shown().front().text.toStdString(),
              "Database error\n\n" + lost + "\n\nThe task closes with " + std::to_string(last - lostFrom) +
                  " measurements that could not be stored (" +
                  MeasurementNumbersText(NumbersFromTo(lostFrom + 1, last)) + "): they are lost.");

    if (GetParam().change == FileChange::Replace) {
        EXPECT_EQ(StoredMeasNumbers(), std::vector<std::int32_t>{}) << "the file put in its place";
        std::filesystem::remove(file);
    }
    if (GetParam().change != FileChange::RemoveLog) {
        EXPECT_EQ(OpenDescriptorsOf(kept), 0);
        std::filesystem::rename(kept, file);
    }
    std::set<std::int32_t> named = NamedNumbers(noticed);
    const std::set<std::int32_t> namedAtClose = NamedNumbers(messages.Shown().front().text.toStdString());
    named.insert(namedAtClose.begin(), namedAtClose.end());
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, lostFrom - 1));
    EXPECT_EQ(std::vector<std::int32_t>(named.begin(), named.end()), NumbersFromTo(lostFrom, last));
}

INSTANTIATE_TEST_SUITE_P(Changes, OnlineTaskFileGone,
                         ::testing::Values(FileCase{"Removed", FileChange::Remove},
                                           FileCase{"MovedAway", FileChange::MoveAway},
                                           FileCase{"Replaced", FileChange::Replace},
                                           FileCase{"LogRemoved", FileChange::RemoveLog}),
                         [](const ::testing::TestParamInfo<FileCase>& info) {
                             return std::string(info.param.name);
                         });

// File > Exit while the task measures into a file that went: it asks, stops, names the
// measurements received since it was noticed, and the program ends.
TEST_F(OnlineTaskFiles, ExitEndsAfterTheTasksLogWasRemoved) {
    StartProgram();
    NewTask(QStringLiteral("Log gone"));
    MeasureFilterA();
    StartNow();
    const std::filesystem::path file = TaskFile();
    const std::string name = system().GetTaskName();
    messages.Clear();
    std::filesystem::remove(file.string() + "-wal");
    ASSERT_TRUE(WaitWithEvents([this] { return !messages.Shown().empty(); }));
    const std::int32_t lostFrom = *NamedNumbers(messages.Shown().front().text.toStdString()).begin();
    WaitForMore(1);
    messages.Clear();

    messages.QueueAnswer(DialogResult::Ok);
    Pick(QStringLiteral("File"), QStringLiteral("Exit"));
    ASSERT_TRUE(WaitWithEvents([this] { return !Main().isVisible(); }));
    EXPECT_EQ(messages.ShownIds(), (std::vector<int>{StopMeasurementQuestion, DatabaseError}))
        << messages.ShownTexts();
    const std::int32_t last = Received();
    EXPECT_NE(messages.ShownTexts().find("could not be stored (" +
                                         MeasurementNumbersText(NumbersFromTo(lostFrom + 1, last)) + ")"),
              std::string::npos)
        << messages.ShownTexts();
    EndProgramRun();
    system().SetTaskName(name);
    EXPECT_EQ(OpenDescriptorsOf(file), 0);
    EXPECT_EQ(LeftBeside(file), std::vector<std::string>{});
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, lostFrom - 1));
}

// A window that cannot read the task (its write-ahead log removed under it) says so once, with
// what it was doing, and shows what it read; the task still closes.
TEST_F(OnlineTaskFiles, AWindowThatCannotReadSaysSoOnce) {
    StartProgram();
    NewTask(QStringLiteral("Unreadable"));
    MeasureFilterA();
    StartNow();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    const std::filesystem::path file = TaskFile();
    std::filesystem::remove(file.string() + "-wal");
    messages.Clear();

    Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
    Pick(QStringLiteral("Window"), QStringLiteral("New Graphic Window"));
    ASSERT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << messages.ShownTexts();
    EXPECT_EQ(messages.ShownTexts().rfind("Database error\n\nreading the task's measurements: ", 0), 0u)
        << messages.ShownTexts();
    EXPECT_EQ(Frames().size(), 2u);

    messages.Clear();
    CloseTask(file);
    EXPECT_EQ(messages.ShownTexts(), "Database error\n\n" + LostText(FileChange::RemoveLog, file) +
                                         "\n\nNothing more could be stored in the task.\n");
}

// A task's files are let go of as it closes, whether by New, Open or Close: no descriptor of its
// database, write-ahead log or shared memory stays open, and none of the latter two is left, so
// that its database file alone holds every measurement.
TEST_F(OnlineTaskFiles, ATasksFilesCloseWithIt) {
    StartProgram();
    NewTask(QStringLiteral("First"));
    const std::filesystem::path first = TaskFile();
    MeasureFilterA();
    StartNow();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    const std::int32_t measured = Received();
    ASSERT_GT(OpenDescriptorsOf(first), 0);

    NewTask(QStringLiteral("Second"));
    const std::filesystem::path second = TaskFile();
    EXPECT_TRUE(WaitWithEvents([&] { return OpenDescriptorsOf(first) == 0; })) << "after New";
    EXPECT_EQ(LeftBeside(first), std::vector<std::string>{}) << "after New";

    OpenTask(QStringLiteral("First"));
    EXPECT_TRUE(WaitWithEvents([&] { return OpenDescriptorsOf(second) == 0; })) << "after Open";
    EXPECT_EQ(LeftBeside(second), std::vector<std::string>{}) << "after Open";

    CloseTask(first);
    EXPECT_EQ(StoredMeasNumbers(), NumbersFromTo(1, measured));
}

// Opening a task whose file is missing says which file was not found.
TEST_F(OnlineTaskFiles, OpeningATaskWhoseFileIsMissingNamesTheFile) {
    StartProgram();
    NewTask(QStringLiteral("Missing"));
    const std::filesystem::path file = TaskFile();
    const std::string name = system().GetTaskName();
    CloseTask(file);
    std::filesystem::remove(file);
    messages.Clear();

    PickInOpenDialog(QStringLiteral("Missing"));
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(messages.ShownTexts(), "Unable to open measurement task \"Missing\" (" + name +
                                         "): " + file.string() + " not found.\n");
}

} // namespace
