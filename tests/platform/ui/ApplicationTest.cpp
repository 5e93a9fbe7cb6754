/*
 * Tests Application's start-up sequence and the main frame's close veto. Run calls InitInstance,
 * enters the event loop only when InitInstance returns true, calls ExitInstance in both cases and
 * returns its value.
 */
#include "Application.h"

#include "MainFrame.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class StartingApplication : public Application {
public:
    explicit StartingApplication(bool succeed) : succeed_(succeed) {}
    std::vector<std::string> steps;

protected:
    bool InitInstance() override {
        steps.push_back("init");
        if (succeed_) {
            // A zero-delay single shot runs only once the event loop is running, so its entry
            // proves the loop ran. It then quits the loop so that Run can return.
            QTimer::singleShot(0, [this] {
                steps.push_back("event loop");
                QApplication::quit();
            });
        }
        return succeed_;
    }
    int ExitInstance() override {
        steps.push_back("exit");
        // Run returns this value in both tests, whether or not start-up succeeded.
        return 7;
    }

private:
    bool succeed_;
};

TEST(Application, FailedStartSkipsTheEventLoopButStillEnds) {
    StartingApplication app(false);
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "exit"}));
}

TEST(Application, SuccessfulStartRunsTheEventLoop) {
    StartingApplication app(true);
    EXPECT_EQ(app.Run(), 7);
    EXPECT_EQ(app.steps, (std::vector<std::string>{"init", "event loop", "exit"}));
}

class GuardedFrame : public MainFrame {
public:
    bool allow = false;
    int asked = 0;

protected:
    bool OnClose() override {
        ++asked;
        return allow;
    }
};

TEST(Application, MainFrameClosesOnlyWhenItAgrees) {
    Application app;
    GuardedFrame frame;
    app.SetMainWindow(&frame);
    EXPECT_EQ(app.GetMainFrame(), &frame);
    frame.show();
    // close asks OnClose every time. A false answer leaves the frame visible, which is why asked
    // ends at 2.
    frame.close();
    EXPECT_TRUE(frame.isVisible());
    frame.allow = true;
    frame.close();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(frame.asked, 2);
}

} // namespace
