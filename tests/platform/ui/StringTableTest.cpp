#include "StringTable.h"

#include "MessageSink.h"
#include "StandardCommands.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

TEST(StringTable, ParsesEntriesWithEscapesAndSkipsComments) {
    const StringTable table =
        StringTable::Parse(QStringLiteral("# online texts\n"
                                          "\n"
                                          "167 \"This action will stop the measurement\"\n"
                                          "  231   \"Task stopped\\nCommunication error\"\n"
                                          "300 \"a \\\"quoted\\\" \\\\ text\\t\"\n"));
    EXPECT_EQ(table.Size(), 3u);
    EXPECT_EQ(table.Load(167), QStringLiteral("This action will stop the measurement"));
    EXPECT_EQ(table.Load(231), QStringLiteral("Task stopped\nCommunication error"));
    EXPECT_EQ(table.Load(300), QStringLiteral("a \"quoted\" \\ text\t"));
    EXPECT_TRUE(table.Load(999).isEmpty());
}

TEST(StringTable, MalformedSourceNamesTheLine) {
    const char* bad[] = {
        "1 \"ok\"\n2 missing quotes", "1 \"ok\"\n1 \"again\"", "1 \"no end",
        "1 \"bad \\q escape\"",       "x \"no id\"",           "1 \"text\" trailing",
    };
    for (const char* source : bad) {
        EXPECT_THROW(StringTable::Parse(QString::fromUtf8(source)), std::runtime_error) << source;
    }
    try {
        StringTable::Parse(QStringLiteral("1 \"ok\"\n\n3 oops"));
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
}

TEST(StringTable, ProgramTableIsScopedAndFillsFormats) {
    const StringTable outer{{156, QStringLiteral("Please enter a number between %d and %d")}};
    const StringTable inner{{156, QStringLiteral("other")}};
    EXPECT_TRUE(LoadProgramString(156).isEmpty());
    {
        ScopedProgramStrings installOuter(outer);
        {
            ScopedProgramStrings installInner(inner);
            EXPECT_EQ(LoadProgramString(156), QStringLiteral("other"));
        }
        EXPECT_EQ(FormatText(LoadProgramString(156), 1, 5000),
                  QStringLiteral("Please enter a number between 1 and 5000"));
    }
    EXPECT_TRUE(LoadProgramString(156).isEmpty());
}

TEST(MessageSink, RecordsMessagesByIdAndAnswersInTurn) {
    const StringTable strings{{167, QStringLiteral("This action will stop the measurement")}};
    ScopedProgramStrings install(strings);
    RecordingMessageSink sink;
    ScopedMessageSink use(sink);
    sink.QueueAnswer(DialogResult::Cancel);

    EXPECT_EQ(MessageBoxById(167, MessageButtons::OkCancel), DialogResult::Cancel);
    // With the queue empty, the first button answers.
    EXPECT_EQ(MessageBoxById(167, MessageButtons::OkCancel), DialogResult::Ok);
    EXPECT_EQ(MessageBoxById(167, MessageButtons::YesNo), DialogResult::Yes);
    sink.SetResponder([](const MessageRequest&) { return DialogResult::No; });
    EXPECT_EQ(MessageBoxText(QStringLiteral("Could not open clipboard")), DialogResult::No);

    ASSERT_EQ(sink.Shown().size(), 4u);
    EXPECT_EQ(sink.ShownIds(), (std::vector<int>{167, 167, 167, 0}));
    EXPECT_EQ(sink.Shown()[0].text, QStringLiteral("This action will stop the measurement"));
    EXPECT_EQ(sink.Shown()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(sink.Shown()[3].text, QStringLiteral("Could not open clipboard"));
}

TEST(MessageSink, ScopedSinkPutsThePreviousBack) {
    RecordingMessageSink outer;
    ScopedMessageSink useOuter(outer);
    {
        RecordingMessageSink inner;
        ScopedMessageSink useInner(inner);
        MessageBoxText(QStringLiteral("inner"));
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    MessageBoxText(QStringLiteral("outer"));
    ASSERT_EQ(outer.Shown().size(), 1u);
    EXPECT_EQ(outer.Shown()[0].text, QStringLiteral("outer"));
}

TEST(MessageSink, ScreenBoxShowsTheTextAndReportsTheButtonPressed) {
    struct Case {
        MessageButtons buttons;
        QMessageBox::StandardButton press;
        int answer;
    };
    const Case cases[] = {
        {MessageButtons::OkCancel, QMessageBox::Cancel, DialogResult::Cancel},
        {MessageButtons::OkCancel, QMessageBox::Ok, DialogResult::Ok},
        {MessageButtons::YesNoCancel, QMessageBox::No, DialogResult::No},
        {MessageButtons::YesNo, QMessageBox::Yes, DialogResult::Yes},
        {MessageButtons::RetryCancel, QMessageBox::Retry, DialogResult::Retry},
    };
    for (const Case& c : cases) {
        QString shownText;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            box->button(c.press)->click();
        });
        ScreenMessageSink screen;
        EXPECT_EQ(screen.Show(MessageRequest{QStringLiteral("Unable to open window"), 134, c.buttons}),
                  c.answer);
        EXPECT_EQ(shownText, QStringLiteral("Unable to open window"));
    }
}

TEST(WaitCursor, ShowsTheWaitCursorWhileItLives) {
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
