/*
 * Drives COInsertEventDlg against a task database. The dialog opens with the user event stored at
 * the cursor's measurement. OK writes the edited text as that event or deletes it when the text is
 * empty, and Cancel leaves it. The fixture writes the task's events, makes a graphic window whose
 * left cursor carries the same time and event, and installs that window as the cursor source.
 * Rows() reads the [Event] table back so each test can compare what was stored, including when the
 * text is too long or the database refuses the write.
 */
#include "InsertEventDlg.h"

#include "CursorSource.h"
#include "DataFixture.h"
#include "DbTime.h"
#include "MessageBoxSink.h"
#include "StandardCommands.h"
#include "TaskRecordsets.h"
#include "WindowDefinition.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// A measurement task with a user event and an alarm at one measurement; the cursor source is a
// graphic window whose left cursor stands on that measurement.
class InsertEventDlgTest : public DataFixture {
protected:
    void SetUp() override {
        DataFixture::SetUp();
        MakeTask("PRESTASK");
        // Type 0 is the user event the dialog edits; the type 2 alarm at the same time must come
        // through every case unchanged.
        CORecEvent events;
        events.WriteEventText(time, "old note", 0, 0.0f);
        events.WriteEventText(time, "alarm on A", 2, 0.0f);
        window = std::make_unique<WindowDefinition>(WindowKind::Graphic);
        // The left cursor stands on measurement 17 at the time of the stored events and carries
        // the same user event text, "old note".
        MeasRecord& cursor = window->Settings().GetLeftCursorRecord();
        cursor.SetTime(time);
        cursor.SetNumber(17);
        cursor.AddEvent(MeasEvent(0, "old note", 0.0f));
        CursorSourceInstance().SetCursorSource(window.get());
    }

    void TearDown() override {
        // The cursor source is cleared before the window is destroyed, so it never refers to a
        // freed window.
        CursorSourceInstance().SetCursorSource(nullptr);
        window.reset();
        GetSystemDatabase().CloseTaskConnection();
        DataFixture::TearDown();
    }

    // The [Event] rows of the task: type, text and value.
    static std::vector<std::tuple<int, std::string, float>> Rows() {
        CORecEvent events;
        // Sorting by time and then type puts the user event (0) before the alarm (2), which share
        // one time, so the expected vectors list them in that order.
        events.m_strSort = "[EventTime],[EventType]";
        events.Open();
        std::vector<std::tuple<int, std::string, float>> rows;
        for (; !events.IsEOF(); events.MoveNext()) {
            rows.emplace_back(events.m_EventType, events.m_EventText, events.m_FloatValue);
        }
        return rows;
    }

    // Opens the dialog, types the text into the emptied edit and presses the button.
    int Run(const QString& text, const char* button) {
        COInsertEventDlg dialog;
        dialog.EnsureCreated();
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* edit = dialog.Item<QPlainTextEdit>(COInsertEventDlg::EventText);
        // The edit starts with the stored user event and holds the focus, so the keys below reach
        // it without a click.
        EXPECT_EQ(edit->toPlainText(), QStringLiteral("old note"));
        EXPECT_TRUE(edit->hasFocus());
        // Ctrl+A and Delete empty the edit first, so the typed text replaces the old note instead
        // of being added to it.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, text);
        // The button is found by its caption; a caption that matches no button clicks nothing.
        for (QPushButton* push : dialog.findChildren<QPushButton*>()) {
            if (push->text() == QLatin1String(button)) {
                QTest::mouseClick(push, Qt::LeftButton);
            }
        }
        return dialog.result();
    }

    const std::time_t time = ParseDbTime("2024-05-01 10:00:00");
    std::unique_ptr<WindowDefinition> window;
};

// Three passes: a new text replaces the user event, an empty text removes it, and Cancel keeps the
// old note; the alarm row stays in every pass.
TEST_F(InsertEventDlgTest, OkWritesDeletesOrCancelKeepsTheUserEvent) {
    using Row = std::tuple<int, std::string, float>;
    struct Case {
        QString text;
        const char* button;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {QStringLiteral("valve opened"), "OK", {{0, "valve opened", 0.0f}, {2, "alarm on A", 0.0f}}},
        {QString(), "OK", {{2, "alarm on A", 0.0f}}},
        {QStringLiteral("not stored"), "Cancel", {{0, "old note", 0.0f}, {2, "alarm on A", 0.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " " + c.button);
        {
            // Each pass stores "old note" again first, since the pass before it changed or removed
            // the user event.
            CORecEvent events;
            events.WriteEventText(time, "old note", 0, 0.0f);
        }
        Run(c.text, c.button);
        EXPECT_EQ(Rows(), c.rows);
    }
    // No message box reached the fixture's sink in any pass.
    EXPECT_TRUE(sink->shown.empty());
}

// A text longer than the event column takes is refused with "String too long" and the dialog
// stays open with the text; the stored user event is kept. The longest that fits is written.
TEST_F(InsertEventDlgTest, ATextLongerThanTheEventColumnIsRefused) {
    using Row = std::tuple<int, std::string, float>;
    // Message boxes of this test are collected in boxes, whose ids are checked after each click on
    // OK.
    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink scopedBoxes(boxes);
    const struct {
        int characters;
        bool refused;
    } lengths[] = {{10'000, true}, {256, true}, {255, false}};
    for (const auto& length : lengths) {
        SCOPED_TRACE(length.characters);
        // Cleared on each pass so that ShownIds holds only the messages of this length.
        boxes.Clear();
        COInsertEventDlg dialog;
        dialog.EnsureCreated();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto* edit = dialog.Item<QPlainTextEdit>(COInsertEventDlg::EventText);
        const QString text(length.characters, QLatin1Char('n'));
        // The text reaches the edit through the clipboard: Ctrl+A selects the stored note and
        // Ctrl+V replaces it with the pasted text.
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        for (QPushButton* push : dialog.findChildren<QPushButton*>()) {
            if (push->text() == QLatin1String("OK")) {
                QTest::mouseClick(push, Qt::LeftButton);
            }
        }
        // A refused text gives exactly one StringTooLong message, leaves the dialog open with the
        // pasted text, and leaves both rows as they were.
        if (length.refused) {
            EXPECT_EQ(boxes.ShownIds(), std::vector<int>{COInsertEventDlg::StringTooLong});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(edit->toPlainText(), text);
            EXPECT_EQ(Rows(), (std::vector<Row>{{0, "old note", 0.0f}, {2, "alarm on A", 0.0f}}));
        } else {
            EXPECT_TRUE(boxes.Shown().empty());
            // The 255-character text closes the dialog with Ok and becomes the stored user event.
            EXPECT_EQ(dialog.result(), DialogResult::Ok);
            EXPECT_EQ(Rows(), (std::vector<Row>{{0, text.toStdString(), 0.0f}, {2, "alarm on A", 0.0f}}));
        }
    }
}

// A trigger that aborts every UPDATE of an [Event] row makes the dialog's write fail; the message
// shown must carry the database's error text "refused".
TEST_F(InsertEventDlgTest, AFailedWriteIsShownAndStoresNothing) {
    // The database refuses every change of an [Event] row.
    GetSystemDatabase().TaskConnection()->ExecuteSQL(
        "CREATE TRIGGER [refuse] BEFORE UPDATE ON [Event] BEGIN SELECT RAISE(ABORT, 'refused'); END");
    GetSystemDatabase().CloseTaskConnection();
    // Only updates are refused, so the failure reaching the sink shows that OK updates the
    // existing user event row.
    Run(QStringLiteral("lost"), "OK");
    // Exactly one message is shown, and both rows read as before, so none of the write was kept.
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_NE(sink->shown[0].text.find("refused"), std::string::npos) << sink->shown[0].text;
    EXPECT_EQ(Rows(), (std::vector<std::tuple<int, std::string, float>>{{0, "old note", 0.0f},
                                                                        {2, "alarm on A", 0.0f}}));
}

} // namespace
