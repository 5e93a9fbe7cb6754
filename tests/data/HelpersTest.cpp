/*
 * Tests small shared helpers that need no stored data. These are Subject notification, exception
 * and message texts shown through the fixture's sink, and opening the manual. They also include
 * updating task views, measurement number text, flag bits, ODBC time literals, the cursor source
 * and finding the program folder.
 */
#include "COException.h"
#include "CursorSource.h"
#include "DataFixture.h"
#include "FlagBits.h"
#include "MeasurementNumbersText.h"
#include "Messages.h"
#include "OdbcTime.h"
#include "OpenManual.h"
#include "ProgramFolder.h"
#include "Subject.h"
#include "TaskViews.h"

#include <filesystem>

namespace {

// Counts its notifications. When given a subject, it detaches itself during each update, to test
// removal while the subject is notifying.
class CountingObserver : public Observer {
public:
    explicit CountingObserver(Subject* detachFrom = nullptr) : detachFrom_(detachFrom) {}
    void Update(Subject*) override {
        ++count;
        if (detachFrom_) {
            detachFrom_->Detach(this);
        }
    }
    int count = 0;

private:
    Subject* detachFrom_;
};

TEST(Subject, DetachRemovesEveryEntryAndSelfDetachSkipsTheNextInThatPass) {
    Subject subject;
    EXPECT_EQ(subject.GetKind(), 2);
    CountingObserver twice;
    // Attached twice, the observer is notified twice per pass, and one Detach removes both
    // entries.
    subject.Attach(&twice);
    subject.Attach(&twice);
    subject.NotifyAll();
    EXPECT_EQ(twice.count, 2);
    subject.Detach(&twice);
    subject.NotifyAll();
    EXPECT_EQ(twice.count, 2);

    CountingObserver leaving(&subject);
    CountingObserver skipped;
    CountingObserver last;
    subject.Attach(&leaving);
    subject.Attach(&skipped);
    subject.Attach(&last);
    // leaving detaches itself during its update, and the next observer in that pass (skipped) is
    // passed over while last is still reached. On the following pass skipped is notified.
    subject.NotifyAll();
    EXPECT_EQ(leaving.count, 1);
    EXPECT_EQ(skipped.count, 0);
    EXPECT_EQ(last.count, 1);
    subject.NotifyAll();
    EXPECT_EQ(leaving.count, 1);
    EXPECT_EQ(skipped.count, 1);
}

using Messages = DataFixture;

TEST_F(Messages, ExceptionTextsAndReports) {
    const COException e(148);
    char fits[15];
    // "Database error" has 14 characters, so it fits in 15 bytes with the terminator. With 14
    // bytes the call returns false and leaves "(Error string" in the buffer.
    EXPECT_TRUE(e.GetErrorMessage(fits, sizeof fits));
    EXPECT_STREQ(fits, "Database error");
    char small[14];
    EXPECT_FALSE(e.GetErrorMessage(small, sizeof small));
    EXPECT_STREQ(small, "(Error string");

    // The report joins the string-table text and the database error with a blank line.
    ReportException(148, CDBException("disk I/O error"));
    ShowExceptionMessage(CDBException(std::string(150, 'x')));
    ShowMessageException(e);
    // ShowMessage returns whatever answer the sink gives.
    sink->answer = MessageAnswer::Cancel;
    EXPECT_EQ(ShowMessage(167, MessageButtons::OkCancel), MessageAnswer::Cancel);
    ASSERT_EQ(sink->shown.size(), 4u);
    EXPECT_EQ(sink->shown[0].stringId, 148);
    EXPECT_EQ(sink->shown[0].text, "Database error\n\ndisk I/O error");
    // The 150-character database text is shown cut to 99 characters.
    EXPECT_EQ(sink->shown[1].text, std::string(99, 'x'));
    EXPECT_EQ(sink->shown[2].text, "Database error");
    EXPECT_EQ(sink->shown[3].buttons, MessageButtons::OkCancel);
}

// Without the file the message says where the manual should be. (What the desktop's opener
// answers is shown where the user presses F1: the programs' tests.)
TEST_F(Messages, AMissingManualIsReported) {
    const std::filesystem::path manual = system().GetBaseDirectory() / "TarnPC Software Manual.pdf";
    std::filesystem::remove(manual);
    // Message 223 gives the full path where the file is missing.
    EXPECT_FALSE(OpenManual());
    EXPECT_EQ(sink->Ids(), (std::vector<int>{223}));
    EXPECT_EQ(sink->shown[0].text,
              "Unable to open manual\n\nThe manual's file\n" + manual.string() + "\nis missing.");
}

class RecordingDocument : public TaskDocument {
public:
    void UpdateAllViews(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

TEST_F(Messages, TaskViewsAreUpdatedOnlyWhileATaskIsOpen) {
    RecordingDocument document;
    SetTaskDocument(&document);
    // No task is open, so this hint is dropped. The last one is dropped too, after the document is
    // cleared, leaving only the hint sent while the task was open.
    UpdateTaskViews(HintEventsChanged);
    system().SetTaskOpen(true);
    UpdateTaskViews(HintFontChanged);
    system().SetTaskOpen(false);
    SetTaskDocument(nullptr);
    UpdateTaskViews(HintFontChanged);
    EXPECT_EQ(document.hints, std::vector<int>{HintFontChanged});
}

// Measurement numbers as a message names them: runs joined, unnumbered ones left out.
TEST(SmallHelpers, MeasurementNumbersTextJoinsRuns) {
    // Runs of three or more become "a to b", two in a row stay listed, and 0, an unnumbered
    // measurement, is left out.
    const std::pair<std::vector<std::int32_t>, std::string> cases[] = {
        {{}, ""},
        {{19}, "19"},
        {{19, 20}, "19, 20"},
        {{19, 20, 21, 22, 23}, "19 to 23"},
        {{4, 19, 20, 21}, "4, 19 to 21"},
        {{0, 7, 8, 9, 12}, "7 to 9, 12"},
    };
    for (const auto& [numbers, text] : cases) {
        EXPECT_EQ(MeasurementNumbersText(numbers), text);
    }
}

TEST(SmallHelpers, FlagBitsTimeLiteralAndCursorSource) {
    std::uint8_t byte = 0;
    // Bit indices count from the lowest bit: bit 7 of a byte is 0x80, and bit 31 of a 32-bit word
    // is 0x80000000.
    SetFlagBit(byte, 7, true);
    SetFlagBit(byte, 0, true);
    SetFlagBit(byte, 0, false);
    EXPECT_EQ(byte, 0x80);
    EXPECT_TRUE(IsFlagBitSet(byte, 7));
    std::uint32_t word = 0;
    SetFlagBit(word, 31, true);
    EXPECT_EQ(word, 0x80000000u);
    EXPECT_FALSE(IsFlagBitSet(word, 30));

    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 6;
    local.tm_mday = 1;
    local.tm_hour = 8;
    local.tm_min = 5;
    local.tm_sec = 9;
    local.tm_isdst = -1;
    // The local time is formatted as an ODBC timestamp escape.
    EXPECT_EQ(FormatOdbcTime(std::mktime(&local)), "{ts '2024-07-01 08:05:09'}");

    CursorSource& source = CursorSourceInstance();
    EXPECT_FALSE(source.HasCursorSource());
    // Two distinct pointers taken from unrelated locals serve as two window identities.
    auto* window = reinterpret_cast<WindowDefinition*>(&local);
    auto* other = reinterpret_cast<WindowDefinition*>(&word);
    source.SetCursorSource(window);
    // A release by a window that does not hold the source leaves it in place; only the holder's
    // release clears it.
    source.ReleaseCursorSource(other);
    EXPECT_EQ(source.GetCursorSource(), window);
    source.ReleaseCursorSource(window);
    EXPECT_FALSE(source.HasCursorSource());
}

TEST(ProgramFolder, IsTarnpcHomeOrTheExecutablesFolder) {
    // TARNPC_HOME wins when set. Otherwise the result is the folder of the running executable, as
    // /proc/self/exe gives it.
    setenv("TARNPC_HOME", "/opt/tarn", 1);
    EXPECT_EQ(FindProgramFolder(), std::filesystem::path("/opt/tarn"));
    unsetenv("TARNPC_HOME");
    EXPECT_EQ(FindProgramFolder(), std::filesystem::read_symlink("/proc/self/exe").parent_path());
}

} // namespace
