/*
 * Tests CSplashWindow, one splash picture at a time shown over a window. Current returns the shown
 * splash or null, and a second show while one is up keeps the first. Hiding, a key press, any
 * mouse button press or the end of its display time removes it. The removing press is swallowed,
 * while key releases and mouse moves still reach the window. With splashes switched off or with an
 * empty picture nothing shows. The fixture shows a window with an edit and a counting button,
 * makes it the main window and switches splashes on. TearDown hides the splash, switches them off
 * and delivers deferred deletes.
 */
#include "SplashWindow.h"

#include "AboutDialog.h"
#include "Application.h"
#include "StandardCommands.h"
#include "WaitWithEvents.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

QPixmap Picture() {
    // The splash takes this 120 by 80 size.
    QPixmap picture(120, 80);
    picture.fill(Qt::darkCyan);
    return picture;
}

class Splash : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(300, 200);
        edit = new QLineEdit(&window);
        button = new QPushButton(QStringLiteral("Press"), &window);
        button->move(0, 50);
        // Counts the clicks that reach the button, so a test can see which presses got through.
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window.show();
        app.SetMainWindow(&window, nullptr);
        CSplashWindow::EnableSplashScreen(true);
    }
    void TearDown() override {
        CSplashWindow::HideSplashScreen();
        CSplashWindow::EnableSplashScreen(false);
        // Delivers pending deferred deletes, which processEvents would not, so a hidden splash is
        // destroyed before the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Declared first, so it is built before the window and destroyed after it.
    Application app;
    QWidget window;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    int clicks = 0;
};

TEST_F(Splash, OnlyOneAtATimeAndANewOneAfterItIsGone) {
    CSplashWindow::ShowSplashScreen(&window, Picture());
    CSplashWindow* first = CSplashWindow::Current();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), QSize(120, 80));
    // Asked again while one is up, it keeps the same splash.
    CSplashWindow::ShowSplashScreen(&window, Picture());
    EXPECT_EQ(CSplashWindow::Current(), first);
    CSplashWindow::HideSplashScreen();
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
    // A null parent still shows a splash.
    CSplashWindow::ShowSplashScreen(nullptr, Picture());
    EXPECT_NE(CSplashWindow::Current(), nullptr);
}

TEST_F(Splash, KeyPressRemovesItAndIsLostWhileReleasesAndMovesPass) {
    CSplashWindow::ShowSplashScreen(&window, Picture());
    ASSERT_NE(CSplashWindow::Current(), nullptr);
    QTest::keyRelease(edit, Qt::Key_B);
    // A key release and a mouse move leave the splash in place.
    QTest::mouseMove(button);
    EXPECT_NE(CSplashWindow::Current(), nullptr);

    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
    // The A press was taken by the splash, not typed.
    EXPECT_TRUE(edit->text().isEmpty());
    // The splash is gone: the next key goes through.
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(edit->text(), QStringLiteral("c"));
}

TEST_F(Splash, MouseButtonPressRemovesItAndIsLost) {
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    for (const Qt::MouseButton pressed : buttons) {
        CSplashWindow::ShowSplashScreen(&window, Picture());
        ASSERT_NE(CSplashWindow::Current(), nullptr);
        QTest::mouseClick(button, pressed);
        EXPECT_EQ(CSplashWindow::Current(), nullptr) << pressed;
    }
    // None of the three removing presses reached the button.
    EXPECT_EQ(clicks, 0);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Splash, SwitchedOffOrWithoutPictureNothingShowsAndNothingIsTaken) {
    CSplashWindow::EnableSplashScreen(false);
    CSplashWindow::ShowSplashScreen(&window, Picture());
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
    QTest::keyClick(edit, Qt::Key_A);
    EXPECT_EQ(edit->text(), QStringLiteral("a"));

    CSplashWindow::EnableSplashScreen(true);
    // An empty pixmap shows nothing.
    CSplashWindow::ShowSplashScreen(&window, QPixmap());
    EXPECT_EQ(CSplashWindow::Current(), nullptr);
}

TEST_F(Splash, GoesWhenItsTimeIsUp) {
    // The third argument is the display time.
    CSplashWindow::ShowSplashScreen(&window, Picture(), 20);
    ASSERT_NE(CSplashWindow::Current(), nullptr);
    EXPECT_TRUE(WaitWithEvents([] { return CSplashWindow::Current() == nullptr; }));
}

// Showing the window may run the event loop (a busy machine, the window system): the picture's
// time counts from the moment it is shown, so it is still there when ShowSplashScreen returns.
TEST_F(Splash, ItsTimeCountsFromTheMomentItIsShown) {
    constexpr int displayTime = 20;
    struct SlowShow : QObject {
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Waits three display times inside the splash's own Show event, so a timer started
            // before the show would already have run out by the time ShowSplashScreen returns.
            if (event->type() == QEvent::Show && dynamic_cast<CSplashWindow*>(watched) != nullptr) {
                QTest::qWait(3 * displayTime);
            }
            // false lets every event go on to its target.
            return false;
        }
    } slowShow;
    // Installed only around the show, so later waits are not slowed.
    qApp->installEventFilter(&slowShow);
    CSplashWindow::ShowSplashScreen(&window, Picture(), displayTime);
    qApp->removeEventFilter(&slowShow);
    ASSERT_NE(CSplashWindow::Current(), nullptr);
    EXPECT_TRUE(CSplashWindow::Current()->isVisible());
    EXPECT_TRUE(WaitWithEvents([] { return CSplashWindow::Current() == nullptr; }));
}

TEST(AboutBox, ShowsCaptionIconAndLinesAndEndsWithOk) {
    QPixmap icon(32, 32);
    icon.fill(Qt::blue);
    CAboutDlg about(AboutInfo{QStringLiteral("About Online"),
                              icon,
                              QStringLiteral("Online Version 2.0"),
                              {QStringLiteral("line 1"), QStringLiteral("line 2"), QStringLiteral("line 3"),
                               QStringLiteral("line 4")}});
    about.EnsureCreated();
    about.show();
    EXPECT_EQ(about.windowTitle(), QStringLiteral("About Online"));
    EXPECT_EQ(about.TemplateId(), 100);
    QStringList texts;
    // Labels without text are skipped, leaving the version line and the four lines in child order.
    for (const QLabel* label : about.findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts << label->text();
        }
    }
    EXPECT_EQ(texts, (QStringList{"Online Version 2.0", "line 1", "line 2", "line 3", "line 4"}));
    // Ok ends the dialog with DialogResult::Ok.
    about.Item<QPushButton>(DialogResult::Ok)->click();
    EXPECT_EQ(about.result(), DialogResult::Ok);
}

} // namespace
