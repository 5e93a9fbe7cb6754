#pragma once

#include "DataExchange.h"
#include "MessageBoxSink.h"
#include "OnlineStringsFile.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

// The online program's string table, read from its source, a message sink that records the boxes
// and a parent window for the controls, shown on the offscreen screen.
class ControlsFixture : public ::testing::Test {
protected:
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

    ScopedProgramStrings strings{OnlineStringsFromSource()};
    RecordingMessageBoxSink sink;
    ScopedMessageBoxSink scopedSink{sink};
    std::unique_ptr<QWidget> window;
};
