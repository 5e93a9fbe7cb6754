#pragma once

#include "MessageBoxSink.h"
#include "QtTestApplication.h"

#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The program's message boxes as the user meets them: each is a real box on the screen, over the
// active window, answered with Enter (its default button) as soon as it is shown. A box that does
// not take the key is a failure; it is then closed, so that the test goes on. The requests are
// recorded in the order they came.
class ScreenBoxesAnsweredWithEnter : public MessageBoxSink {
public:
    ScreenBoxesAnsweredWithEnter() : scope_(*this) {}

    int Show(const MessageBoxRequest& request) override {
        shown.push_back(request);
        if (onShow) {
            onShow(request);
        }
        AnswerNextModal(
            [](QWidget* box) {
                QTest::keyClick(box, Qt::Key_Return);
                if (box->isVisible()) {
                    const auto* message = qobject_cast<QMessageBox*>(box);
                    ADD_FAILURE() << "the box does not take Enter: "
                                  << (message != nullptr ? message->text().toStdString() : std::string());
                    box->close();
                }
            },
            AnswerLimitMs);
        return screen_.Show(request);
    }

    std::vector<int> ShownIds() const {
        std::vector<int> ids;
        for (const MessageBoxRequest& request : shown) {
            ids.push_back(request.stringId);
        }
        return ids;
    }

    std::vector<MessageBoxRequest> shown;
    // What happens in the world as a box comes up (before it is answered).
    std::function<void(const MessageBoxRequest&)> onShow;

private:
    static constexpr int AnswerLimitMs = 120000;
    ScreenMessageBoxSink screen_;
    ScopedMessageBoxSink scope_;
};
