#pragma once

#include "ActiveBankValues.h"
#include "CalibrationResources.h"
#include "CalibrationSequenceSettings.h"
#include "CalibrationTaskFixture.h"
#include "CurrentBanksStore.h"
#include "HintRecorder.h"
#include "MessageBoxSink.h"
#include "SheetPageMemory.h"
#include "StringTable.h"
#include "TaskViews.h"
#include "TransferFixture.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

// A calibration task made from the calibration prototype as the open task, its current sequence
// loaded on the monitor connected to the simulated monitor, whose filter information was read
// (filters A to D installed, E without an optical filter) and saved as the current banks; the
// working values loaded from the active banks; the calibration program's texts; message boxes
// recorded.
class CalibrationSheetFixture : public TransferFixture {
protected:
    static constexpr const char* TaskName = "CALSHEET";

    void SetUp() override {
        TransferFixture::SetUp();
        UseStoredUnits();
        ASSERT_TRUE(UploadFilterInfo());
        ASSERT_TRUE(SaveCurrentBanks(*gasMonitor));
        source = std::make_unique<ConnectedMonitor>(*gasMonitor);
        MakeCalibrationTask(Base(), TaskName);
        system().SetTaskOpen(true);
        sequence.SetMonitor(source.get());
        sequence.LoadTaskSequence();
        LoadActiveBankValues(*gasMonitor, sequence);
        GetSheetPageMemory().Clear();
        SetTaskDocument(&views);
        TakeLines();
    }

    void TearDown() override {
        SetTaskDocument(nullptr);
        sequence.CloseTaskSequence();
        system().SetTaskOpen(false);
        TransferFixture::TearDown();
    }

    // The current (last) sequence as stored, read on a connection of its own.
    static CalibrationSequenceRow Stored() {
        CORecCalibrationSequence set;
        set.Open(CRecordset::snapshot);
        CalibrationSequenceRow last;
        for (; !set.IsEOF(); set.MoveNext()) {
            last = set.Row();
        }
        set.Close();
        return last;
    }

    static void Type(QWidget* edit, const QString& text) {
        edit->setFocus();
        static_cast<QLineEdit*>(edit)->selectAll();
        QTest::keyClicks(edit, text);
    }

    std::vector<int> Boxes() {
        std::vector<int> ids = boxes.ShownIds();
        boxes.Clear();
        return ids;
    }

    std::unique_ptr<ConnectedMonitor> source;
    CalibrationSequenceSettings sequence;
    HintRecorder views;
    ScopedProgramStrings strings{CalibrationStrings()};
    RecordingMessageBoxSink boxes;
    ScopedMessageBoxSink scopedBoxes{boxes};
};
