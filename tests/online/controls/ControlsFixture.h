#pragma once

#include "DataExchange.h"
#include "MessageBoxSink.h"
#include "StringTable.h"

#include <QFile>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// The online program's string table, read from its source, a message sink that records the boxes
// and a parent window for the controls, shown on the offscreen screen.
class ControlsFixture : public ::testing::Test {
protected:
    static const StringTable& Strings() {
        static const StringTable table = [] {
            QFile file(QStringLiteral(TARN_TEST_SOURCE_DIR "/resources/online/online.strings"));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return StringTable::Parse(QString::fromUtf8(file.readAll()));
        }();
        return table;
    }

    void SetUp() override {
        window = std::make_unique<QWidget>();
        window->resize(300, 200);
    }

    // Runs a validation in the saving direction; true when it passed.
    bool Validate(const std::function<void(DataExchange&)>& validation) {
        return RunDataExchange(true, validation);
    }

    // The last message's text and id, "" when none was shown.
    QString LastText() const { return sink.Shown().empty() ? QString() : sink.Shown().back().text; }
    int LastId() const { return sink.Shown().empty() ? 0 : sink.Shown().back().stringId; }

    ScopedProgramStrings strings{Strings()};
    RecordingMessageBoxSink sink;
    ScopedMessageBoxSink scopedSink{sink};
    std::unique_ptr<QWidget> window;
};
