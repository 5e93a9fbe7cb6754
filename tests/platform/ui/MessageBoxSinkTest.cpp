/*
 * Tests the message box layer. A RecordingMessageBoxSink installed by ScopedMessageBoxSink
 * captures requests from MessageBoxById and MessageBoxText. It answers each one with a queued
 * result, with a responder once one is set, or else with the box's first button.
 * ScreenMessageBoxSink shows a real QMessageBox, which AnswerNextModal answers by clicking a
 * button. Scoped installers nest and put the previous sink back. Other tests check that a short
 * box's title bar has room for its whole caption, that nested WaitCursor objects keep the wait
 * cursor until the last one ends, and that a modal handler can answer a dialog and then a box that
 * dialog opens.
 */
#include "MessageBoxSink.h"

#include "Dialog.h"
#include "QtTestApplication.h"
#include "StandardCommands.h"
#include "StringTable.h"
#include "WaitCursor.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <gtest/gtest.h>

namespace {

TEST(MessageBoxSink, RecordsMessagesByIdAndAnswersInTurn) {
    // Installed for this scope so MessageBoxById(167, ...) finds its text.
    const StringTable strings{{167, QStringLiteral("This action will stop the measurement")}};
    ScopedProgramStrings install(strings);
    RecordingMessageBoxSink sink;
    ScopedMessageBoxSink use(sink);
    // One queued answer, used by the first box only.
    sink.QueueAnswer(DialogResult::Cancel);

    EXPECT_EQ(MessageBoxById(167, MessageButtons::OkCancel), DialogResult::Cancel);
    // With the queue empty, the first button answers.
    EXPECT_EQ(MessageBoxById(167, MessageButtons::OkCancel), DialogResult::Ok);
    // With nothing queued, YesNo answers Yes, its first button.
    EXPECT_EQ(MessageBoxById(167, MessageButtons::YesNo), DialogResult::Yes);
    sink.SetResponder([](const MessageBoxRequest&) { return DialogResult::No; });
    // Boxes shown by text carry id 0, as ShownIds shows below.
    EXPECT_EQ(MessageBoxText(QStringLiteral("Could not open clipboard")), DialogResult::No);

    ASSERT_EQ(sink.Shown().size(), 4u);
    // Every request is recorded in order, whichever way it was answered.
    EXPECT_EQ(sink.ShownIds(), (std::vector<int>{167, 167, 167, 0}));
    EXPECT_EQ(sink.Shown()[0].text, QStringLiteral("This action will stop the measurement"));
    EXPECT_EQ(sink.Shown()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(sink.Shown()[3].text, QStringLiteral("Could not open clipboard"));
}

TEST(MessageBoxSink, ScopedSinkPutsThePreviousBack) {
    RecordingMessageBoxSink outer;
    ScopedMessageBoxSink useOuter(outer);
    {
        RecordingMessageBoxSink inner;
        ScopedMessageBoxSink useInner(inner);
        MessageBoxText(QStringLiteral("inner"));
        EXPECT_EQ(inner.Shown().size(), 1u);
    }
    // Reaches the outer sink because useInner put it back when the block ended.
    MessageBoxText(QStringLiteral("outer"));
    ASSERT_EQ(outer.Shown().size(), 1u);
    EXPECT_EQ(outer.Shown()[0].text, QStringLiteral("outer"));
}

TEST(MessageBoxSink, ScreenBoxShowsTheTextAndReportsTheButtonPressed) {
    // The buttons shown, the button the modal handler clicks, and the DialogResult Show must
    // return.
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
        // Registered before Show so it runs once the box is modal; clicking the chosen button ends
        // the box and gives Show its result.
        AnswerNextModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            ASSERT_NE(box, nullptr);
            shownText = box->text();
            box->button(c.press)->click();
        });
        ScreenMessageBoxSink screen;
        EXPECT_EQ(screen.Show(MessageBoxRequest{QStringLiteral("Unable to open window"), 134, c.buttons}),
                  c.answer);
        EXPECT_EQ(shownText, QStringLiteral("Unable to open window"));
    }
}

// A box with a short text shows its whole caption: in a title bar as wide as the box, with the
// window's icon and its minimize, maximize and close buttons, the caption in the title bar's font
// (bold, as title bars show it) fits the room the style leaves for it.
TEST(MessageBoxSink, AShortBoxShowsItsWholeCaption) {
    // The box takes the application name as its caption, so it is saved here and restored at the
    // end.
    const QString name = QApplication::applicationName();
    for (const QString& caption : {QStringLiteral("Presentation"), QStringLiteral("Calibration")}) {
        QApplication::setApplicationName(caption);
        QString shown;
        int room = 0;
        AnswerNextModal([&](QWidget* modal) {
            shown = modal->windowTitle();
            // Rebuilds the title bar the style would draw for the box at its present width, with
            // icon and all three buttons, then asks the style how wide the label area is.
            QStyleOptionTitleBar bar;
            bar.initFrom(modal);
            bar.text = shown;
            bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
            const QStyle& style = *modal->style();
            bar.rect = QRect(0, 0, modal->width(), style.pixelMetric(QStyle::PM_TitleBarHeight, &bar, modal));
            room = style.subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarLabel, modal).width();
            // Clicking Ok ends the box, so Show returns.
            static_cast<QMessageBox*>(modal)->button(QMessageBox::Ok)->click();
        });
        ScreenMessageBoxSink screen;
        screen.Show(MessageBoxRequest{QStringLiteral("Done."), 0, MessageButtons::Ok, MessageIcon::None});
        QFont titleFont = QApplication::font("QMdiSubWindowTitleBar");
        titleFont.setBold(true);
        EXPECT_EQ(shown, caption);
        // Fails, naming the caption, when the bold text is wider than the label room.
        EXPECT_GE(room, QFontMetrics(titleFont).horizontalAdvance(caption)) << caption.toStdString();
    }
    QApplication::setApplicationName(name);
}

TEST(WaitCursor, ShowsTheWaitCursorWhileItLives) {
    // No override cursor on entry, so the last check sees only what these two objects did.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    {
        WaitCursor outer;
        {
            WaitCursor inner;
            EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        }
        // The wait cursor stays after the inner object ends, because the outer one still lives.
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(ModalAnswers, AnswerADialogAndTheMessageBoxItOpens) {
    // A dialog whose Ask shows a YesNo box on screen and keeps the answer.
    class AskingDialog : public Dialog {
    public:
        AskingDialog() : Dialog(141) {}
        int answer = 0;
        void Ask() {
            answer = ScreenMessageBoxSink().Show(
                MessageBoxRequest{QStringLiteral("Sure?"), 0, MessageButtons::YesNo});
        }
    } dialog;
    // Runs once the dialog is modal. It registers the second handler before Ask, because Ask does
    // not return until its box is answered, then ends the dialog with Ok.
    AnswerNextModal([&](QWidget* modal) {
        ASSERT_EQ(modal, &dialog);
        AnswerNextModal(
            [](QWidget* box) { static_cast<QMessageBox*>(box)->button(QMessageBox::No)->click(); });
        dialog.Ask();
        dialog.EndDialog(DialogResult::Ok);
    });
    EXPECT_EQ(dialog.DoModal(), DialogResult::Ok);
    EXPECT_EQ(dialog.answer, DialogResult::No);
}

} // namespace
