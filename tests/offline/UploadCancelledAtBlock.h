#pragma once

#include "CommandTable.h"
#include "MonitorState.h"
#include "ReleaseGate.h"
#include "UploadProgressDialog.h"

#include <QApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <optional>

// The monitor's side of the logged block that starts at record `first`: the reply waits until
// the user has pressed Cancel in the upload's progress dialog, so that the upload ends after the
// blocks before it however fast the machine is. Called from the monitor's command handler; the
// gate stays open afterwards, and the block is answered as usual.
inline std::optional<SimReply> AnswerTheBlockOnceCancelled(ReleaseGate& cancelled, MonitorState& state,
                                                           int first, int last) {
    if (!cancelled.IsOpen()) {
        QMetaObject::invokeMethod(
            qApp,
            [&cancelled, first] {
                auto* progress = dynamic_cast<UploadProgressDialog*>(QApplication::activeModalWidget());
                if (progress == nullptr) {
                    ADD_FAILURE() << "no upload in progress at block " << first;
                } else {
                    QPushButton* cancel = progress->findChild<QPushButton*>();
                    cancel->setFocus();
                    QTest::keyClick(cancel, Qt::Key_Space);
                }
                // Cancel queued the upload's last completion: the gate opens after it.
                QMetaObject::invokeMethod(
                    qApp, [&cancelled] { cancelled.Open(); }, Qt::QueuedConnection);
            },
            Qt::QueuedConnection);
        EXPECT_TRUE(cancelled.WaitOpen());
    }
    return SimReply{state.logging.FormatBlock(first, last), false};
}
