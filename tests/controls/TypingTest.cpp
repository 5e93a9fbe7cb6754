#include "ControlsFixture.h"
#include "DataExchange.h"
#include "DateEdit.h"
#include "Dialog.h"
#include "DigitsOnly.h"
#include "IntEdit.h"
#include "IntervalEdit.h"
#include "SpinButton.h"
#include "StandardCommands.h"
#include "TimeEdit.h"
#include "TypingRefusal.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

namespace {

struct TypingCase {
    const char* text;
    int selectionStart;
    int selectionLength; // 0: only the caret at selectionStart
    int key;
    const char* typed; // the character of the key, "" for none
    const char* expected;
    int caret;
};

// Puts the case's text and selection into the edit, presses its key and checks the outcome.
void RunTypingCase(QLineEdit& edit, const TypingCase& c, Qt::KeyboardModifiers modifiers) {
    SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.selectionStart) + " length " +
                 std::to_string(c.selectionLength) + " key " + c.typed);
    edit.setText(QString::fromLatin1(c.text));
    if (c.selectionLength > 0) {
        edit.setSelection(c.selectionStart, c.selectionLength);
    } else {
        edit.setCursorPosition(c.selectionStart);
    }
    QTest::keyClick(&edit, Qt::Key(c.key), modifiers);
    EXPECT_EQ(edit.text().toStdString(), c.expected);
    EXPECT_EQ(edit.cursorPosition(), c.caret);
}

using Typing = ControlsFixture;

TEST_F(Typing, DateFieldsTakeDigitsAndKeepTheirSeparators) {
    auto* edit = new CDateEdit(window.get());
    const TypingCase cases[] = {
        {"97-01-31", 3, 0, Qt::Key_A, "a", "97-01-31", 3},
        {"97-01-31", 3, 0, Qt::Key_Minus, "-", "97-01-31", 3},
        {"97-01-31", 2, 0, Qt::Key_Delete, "", "97-01-31", 2},    // Delete in front of "-"
        {"97-01-31", 3, 0, Qt::Key_Backspace, "", "97-01-31", 3}, // Backspace after "-"
        {"97-01-31", 2, 0, Qt::Key_Backspace, "", "9-01-31", 1},
        {"97-01-31", 3, 0, Qt::Key_Delete, "", "97-1-31", 3},
        // Over a selection across "-", a digit or Delete takes the selected digits; "-" stays.
        {"97-01-31", 1, 3, Qt::Key_5, "5", "95-1-31", 2},
        {"97-01-31", 1, 3, Qt::Key_Delete, "", "9-1-31", 1},
        {"97-01-31", 0, 8, Qt::Key_2, "2", "2--", 1},
        {"97-01-31", 3, 2, Qt::Key_Backspace, "", "97--31", 3},
        {"97-01-31", 3, 2, Qt::Key_0, "0", "97-0-31", 4},
        {"97--31", 3, 0, Qt::Key_1, "1", "97-1-31", 4},
        {"97-01-31", 2, 0, Qt::Key_Minus, "-", "97-01-31", 3}, // typed over the "-" in front of it
        {"2--", 1, 0, Qt::Key_Minus, "-", "2--", 2},
    };
    for (const TypingCase& c : cases) {
        RunTypingCase(*edit, c, Qt::NoModifier);
    }
}

// Ctrl+Backspace and Ctrl+Delete are Backspace and Delete: one digit at a time, or the digits of a
// selection, never a separator; the edit's text keeps its fields.
TEST_F(Typing, ControlBackspaceAndDeleteRemoveOnlyDigits) {
    auto* date = new CDateEdit(window.get());
    auto* time = new CTimeEdit(window.get());
    auto* interval = new CIntervalEdit(true, window.get());
    auto* hoursMinutes = new CIntervalEdit(false, window.get());
    const struct {
        QLineEdit* edit;
        TypingCase typing;
    } cases[] = {
        {date, {"97-01-31", 3, 0, Qt::Key_Backspace, "", "97-01-31", 3}},
        {date, {"97-01-31", 5, 0, Qt::Key_Backspace, "", "97-0-31", 4}},
        {time, {"12:30:00", 2, 0, Qt::Key_Delete, "", "12:30:00", 2}},
        {time, {"12:30:00", 0, 0, Qt::Key_Delete, "", "2:30:00", 0}},
        {interval, {"01:02:03", 0, 8, Qt::Key_Backspace, "", "::", 0}},
        {interval, {"01:02:03", 3, 2, Qt::Key_Delete, "", "01::03", 3}},
        {hoursMinutes, {"10:05", 5, 0, Qt::Key_Backspace, "", "10:0", 4}},
        {hoursMinutes, {"10:05", 3, 0, Qt::Key_Backspace, "", "10:05", 3}},
    };
    for (const auto& [edit, c] : cases) {
        RunTypingCase(*edit, c, Qt::ControlModifier);
    }
}

// Selecting the whole text of a time edit and typing a new time, separators and all, gives that
// time.
TEST_F(Typing, ATimeTypedOverTheWholeTextTakesItsPlace) {
    auto* hoursMinutes = new CIntervalEdit(false, window.get());
    auto* time = new CTimeEdit(window.get());
    const struct {
        QLineEdit* edit;
        const char* before;
        const char* typed;
    } cases[] = {{hoursMinutes, "00:10", "01:30"}, {time, "12:30:00", "23:05:59"}};
    for (const auto& [edit, before, typed] : cases) {
        SCOPED_TRACE(typed);
        edit->setText(QString::fromLatin1(before));
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        ASSERT_EQ(edit->selectedText(), edit->text());
        QTest::keyClicks(edit, QString::fromLatin1(typed));
        EXPECT_EQ(edit->text().toStdString(), typed);
        EXPECT_EQ(ShownTypingRefusal(edit), nullptr);
    }
}

// A character that an edit does not take is refused where the user sees it, in a note under the
// edit, never dropped without a word; a character it takes shows none.
TEST_F(Typing, ARefusedCharacterIsShownUnderTheEdit) {
    auto* digits = new QLineEdit(window.get());
    AcceptDigitsOnly(digits);
    auto* time = new CTimeEdit(window.get());
    window->show();
    const QString refused = QStringLiteral("Only digits can be typed here: \"%1\" is not taken.");
    const struct {
        QLineEdit* edit;
        TypingCase typing;
        QString note; // none for a character taken
    } cases[] = {
        {digits, {"2", 1, 0, Qt::Key_Period, ".", "2", 1}, refused.arg(QChar(u'.'))},
        {digits, {"2", 1, 0, Qt::Key_Minus, "-", "2", 1}, refused.arg(QChar(u'-'))},
        {digits, {"2", 1, 0, Qt::Key_5, "5", "25", 2}, {}},
        {time, {"12:30:00", 3, 0, Qt::Key_A, "a", "12:30:00", 3}, refused.arg(QChar(u'a'))},
        {time, {"12:30:00", 3, 0, Qt::Key_Colon, ":", "12:30:00", 3}, refused.arg(QChar(u':'))},
        {time, {"12:30:00", 2, 0, Qt::Key_Colon, ":", "12:30:00", 3}, {}},
        {time, {"12:30:00", 0, 8, Qt::Key_Period, ".", "12:30:00", 8}, refused.arg(QChar(u'.'))},
    };
    for (const auto& [edit, typing, note] : cases) {
        if (QLabel* shown = ShownTypingRefusal(edit)) {
            shown->hide();
        }
        RunTypingCase(*edit, typing, Qt::NoModifier);
        const QLabel* shown = ShownTypingRefusal(edit);
        EXPECT_EQ(shown != nullptr ? shown->text() : QString(), note) << typing.typed;
    }
}

// A dialog with a number edit and a time interval edit, OK and Cancel.
class EditDialog : public Dialog {
public:
    EditDialog() : Dialog(130) {}
    CIntEdit* number = nullptr;
    CIntervalEdit* interval = nullptr;
    int oks = 0;

protected:
    void CreateControls() override {
        auto* layout = new QVBoxLayout(this);
        number = new CIntEdit(156, this);
        number->SetRange(1, 100);
        interval = new CIntervalEdit(true, this);
        layout->addLayout(number->MakeRow());
        layout->addLayout(interval->MakeRow());
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        ok->setDefault(true);
        layout->addWidget(ok);
        layout->addWidget(cancel);
        SubclassEditSpin(BindingMap(), *number, 1091, 1022);
        SubclassEditSpin(BindingMap(), *interval, 1092, 1093);
        Bind(DialogResult::Ok, ok);
        Bind(DialogResult::Cancel, cancel);
    }
    void OnInitDialog() override {
        number->SetInt(50);
        interval->SetInterval(3600);
    }
    void DoDataExchange(DataExchange& dx) override {
        number->ValidateInt(dx);
        interval->ValidateInterval(dx, 60, 30 * 86400);
    }
    void OnOK() override {
        ++oks;
        Dialog::OnOK();
    }
};

TEST_F(Typing, EnterAndEscapeReachTheDialogAndAFailedCheckKeepsTheCaret) {
    EditDialog dialog;
    dialog.EnsureCreated();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.Item(1091), dialog.number);
    EXPECT_EQ(dialog.Item(1093), static_cast<QWidget*>(dialog.interval->Spin()));

    dialog.interval->setFocus();
    dialog.interval->setCursorPosition(7);
    QTest::keyClick(dialog.interval, Qt::Key_Up);
    EXPECT_EQ(dialog.interval->text(), QStringLiteral("00:01:01"));

    // Tab out and back: the interval edit keeps its caret instead of selecting everything.
    dialog.number->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(dialog.number->selectedText(), QStringLiteral("50")); // an ordinary edit selects all
    dialog.interval->setFocus(Qt::BacktabFocusReason);
    EXPECT_FALSE(dialog.interval->hasSelectedText());
    EXPECT_EQ(dialog.interval->CaretField(), 2);

    dialog.number->setText(QStringLiteral("500"));
    QTest::keyClick(dialog.interval, Qt::Key_Return);
    EXPECT_EQ(dialog.oks, 1);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(LastId(), 156);
    EXPECT_EQ(QApplication::focusWidget(), dialog.number);

    dialog.number->setText(QStringLiteral("5"));
    dialog.interval->setText(QStringLiteral("00:00:00"));
    dialog.interval->setCursorPosition(4);
    QTest::keyClick(dialog.number, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(LastId(), 147);
    EXPECT_EQ(QApplication::focusWidget(), dialog.interval);
    EXPECT_FALSE(dialog.interval->hasSelectedText());
    EXPECT_EQ(dialog.interval->CaretField(), 1);

    QTest::keyClick(dialog.interval, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), DialogResult::Cancel);
}

} // namespace
