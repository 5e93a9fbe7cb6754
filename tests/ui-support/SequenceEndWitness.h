#pragma once

#include "NotificationHub.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <functional>

// Notes what the user sees when the running sequence ends (hub code 6): whether the program's
// main window is still shown and the wait cursor up, and how often the sequence ended. A test
// may act at that moment too, while the program has not yet done what follows the end.
class SequenceEndWitness : public Observer {
public:
    explicit SequenceEndWitness(const QWidget& window) : window_(window) {
        GetNotificationHub().Attach(this);
    }
    ~SequenceEndWitness() override { GetNotificationHub().Detach(this); }
    SequenceEndWitness(const SequenceEndWitness&) = delete;
    SequenceEndWitness& operator=(const SequenceEndWitness&) = delete;

    void Update(Subject*) override {
        if (GetNotificationHub().GetState() != NotifySequenceStopped) {
            return;
        }
        ++ends;
        windowShown = window_.isVisible();
        waitCursor = QApplication::overrideCursor() != nullptr &&
                     QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        if (atTheEnd) {
            atTheEnd();
        }
    }

    int ends = 0;
    bool windowShown = false;
    bool waitCursor = false;
    std::function<void()> atTheEnd;

private:
    const QWidget& window_;
};
