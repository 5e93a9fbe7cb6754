/*
 * Keeps one QApplication alive for the whole test run through a gtest global environment. It also
 * answers the next modal dialog by polling every 10 ms for an active modal widget other than the
 * one active at the call.
 */
#include "QtTestApplication.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

class QtApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // These are static because QApplication requires argc and argv to stay valid for its whole
        // lifetime.
        static int argc = 1;
        static char name[] = "tarn-test";
        static char* argv[] = {name, nullptr};
        app_ = std::make_unique<QApplication>(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QApplication> app_;
};

[[maybe_unused]] ::testing::Environment* const environment =
    ::testing::AddGlobalTestEnvironment(new QtApplicationEnvironment);

} // namespace

void AnswerNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
    // Only a modal widget other than this one triggers the action. QPointer turns null if this one
    // is deleted, so a later dialog at the same address still counts.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* poll = new QTimer(qApp);
    const QDeadlineTimer deadline(timeoutMs);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, before, deadline, action = std::move(action)] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal != before.data()) {
            poll->stop();
            poll->deleteLater();
            action(modal);
        } else if (deadline.hasExpired()) {
            poll->stop();
            poll->deleteLater();
        }
    });
    poll->start(10);
}
