/*
 * Checks that the data layer's message and text calls, with their own sink and table cleared,
 * reach the GUI layer's recording message box sink and the program's string table. The fixture
 * installs a two-entry table (ids 167 and 148) and a sink that returns queued answers. Each test
 * then shows boxes or loads texts, and compares what the sink recorded or what the calls returned.
 */
#include "COException.h"
#include "MessageSink.h"
#include "Messages.h"
#include "StandardCommands.h"
#include "StringTable.h"
#include "TextTable.h"

#include <gtest/gtest.h>

namespace {

// The data code's messages and texts without sinks or tables of their own: they go through the
// GUI layer's message box sink and the program's string table.
class MessageJoinTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Clearing the data layer's own sink and table makes every call fall through to those
        // installed by the members below. TearDown clears them again so no later test inherits a
        // leftover.
        SetMessageSink(nullptr);
        SetStringTable(nullptr);
    }
    void TearDown() override {
        SetMessageSink(nullptr);
        SetStringTable(nullptr);
    }

    // Members are built before SetUp runs, in declaration order, so strings exists when installed
    // takes it and boxes exists when sinkInstalled takes it.
    StringTable strings{{167, QStringLiteral("This action will stop the measurement")},
                        {148, QStringLiteral("Database error")}};
    ScopedProgramStrings installed{strings};
    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink sinkInstalled{boxes};
};

TEST_F(MessageJoinTest, DataMessagesAreShownByTheGuiSinkWithTheProgramsTexts) {
    boxes.QueueAnswer(DialogResult::Cancel);
    EXPECT_EQ(ShowMessage(167, MessageButtons::OkCancel, MessageIcon::Question), MessageAnswer::Cancel);
    boxes.QueueAnswer(DialogResult::No);
    EXPECT_EQ(ShowMessageText("Größe ändern?", MessageButtons::YesNo), MessageAnswer::No);
    // No answer is queued for this third box, and the expected result is Ok.
    EXPECT_EQ(ShowMessage(148), MessageAnswer::Ok);

    ASSERT_EQ(boxes.Shown().size(), 3u);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("This action will stop the measurement"));
    EXPECT_EQ(boxes.Shown()[0].stringId, 167);
    EXPECT_EQ(boxes.Shown()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(boxes.Shown()[0].icon, MessageIcon::Question);
    EXPECT_EQ(boxes.Shown()[1].text, QStringLiteral("Größe ändern?"));
    // Text shown directly rather than by id is recorded with string id 0.
    EXPECT_EQ(boxes.Shown()[1].stringId, 0);
    EXPECT_EQ(boxes.ShownIds(), (std::vector<int>{167, 0, 148}));
}

TEST_F(MessageJoinTest, DataTextsComeFromTheProgramsTableUnlessATableOfTheirOwnIsSet) {
    EXPECT_EQ(LoadStringText(148), "Database error");
    EXPECT_EQ(COException(167).GetErrorMessage(), "This action will stop the measurement");
    // An id missing from the table gives an empty text rather than an error.
    EXPECT_EQ(LoadStringText(999), "");

    // A table set on the data layer takes precedence over the program's table; setting nullptr
    // again falls back to the program's table.
    SetStringTable(std::make_shared<MapStringTable>(std::map<int, std::string>{{148, "own"}}));
    EXPECT_EQ(LoadStringText(148), "own");
    SetStringTable(nullptr);
    EXPECT_EQ(LoadStringText(148), "Database error");
}

TEST_F(MessageJoinTest, AnswersOfEveryKindOfBoxArriveAsTheDataLayersAnswers) {
    const std::pair<int, MessageAnswer> answers[] = {{DialogResult::Ok, MessageAnswer::Ok},
                                                     {DialogResult::Cancel, MessageAnswer::Cancel},
                                                     {DialogResult::Yes, MessageAnswer::Yes},
                                                     {DialogResult::No, MessageAnswer::No},
                                                     {DialogResult::Retry, MessageAnswer::Retry}};
    for (const auto& [result, answer] : answers) {
        boxes.QueueAnswer(result);
        // The buttons are YesNoCancel in every row, so Ok and Retry must also pass through
        // unchanged whatever buttons were asked for.
        EXPECT_EQ(ShowMessage(167, MessageButtons::YesNoCancel), answer);
    }
}

} // namespace
