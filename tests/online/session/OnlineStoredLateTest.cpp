#include "CursorView.h"
#include "ExpectedReadings.h"
#include "MeasurementStore.h"
#include "NumView.h"
#include "NumericRowClick.h"
#include "OdbcTime.h"
#include "OnlineSessionOnSmallDisk.h"
#include "SamplingPage.h"
#include "SimFilterInformation.h"
#include "UserEventDlg.h"

#include <QLabel>
#include <QLineEdit>

namespace {

constexpr int DatabaseError = 148;
constexpr int UserEvent = 0;
constexpr float AtPreviousMeasurement = 1.0f;
constexpr int MilligramsPerCubicMetre = 1207;
// What the monitor measures on filters A (CO2) and B (CH4) in every sample, in mg/m³.
constexpr float ReadingA = 100.0f;
constexpr float ReadingB = 20.0f;
constexpr char SettingsKept[] = "The settings are kept and stored as soon as the database takes them while "
                                "the task stays open.";

// The settings the Sampling page sets in these tests: interval sampling every 5 minutes, with
// water-interference compensation.
struct SamplingChoice {
    int modeMask = 1;
    int sampleInterval = 5;
    int compensation = 1;
};

// Measurements that wait for room on the disk are stored, once there is room, with what goes with
// them; settings and events entered meanwhile reach the database as the user was told.
class OnlineStoredLate : public OnlineSessionOnSmallDisk {
protected:
    void SetUp() override {
        OnlineSessionOnSmallDisk::SetUp();
        monitor.WithState([](MonitorState& state) {
            state.sampleSource = [](MonitorState& s) {
                SimMeasurement sample;
                sample.counter = ++s.sampleCounter;
                sample.time = std::time(nullptr);
                sample.filters[0].value = ReadingA;
                sample.filters[1].value = ReadingB;
                return sample;
            };
        });
    }

    // Sequence > Settings: on the Sampling page interval sampling every 5 minutes with water
    // compensation; before OK the action runs (the disk frees, say).
    void EnterSamplingChoice(const std::function<void()>& beforeOk = {}) {
        Answer([beforeOk](QWidget* modal) {
            auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
            ASSERT_NE(sheet, nullptr);
            ASSERT_TRUE(sheet->SetActivePage(0));
            PropertyPage* page = sheet->Page(0);
            Click(page->Item(CSamplingPage::IntervalRadio));
            Retype(page->Item(CSamplingPage::IntervalEdit), QStringLiteral("5"));
            Click(page->Item(CSamplingPage::WaterCheck));
            if (beforeOk) {
                beforeOk();
            }
            QTest::keyClick(Focus(modal), Qt::Key_Return);
        });
        Pick(QStringLiteral("Sequence"), QStringLiteral("Settings..."));
    }

    // Sequence > Start, now, on a disk that is full: the start's own save waits with what follows.
    void StartOnTheFullDisk() {
        Answer([](QWidget* dialog) { QTest::keyClick(Focus(dialog), Qt::Key_Return); });
        Pick(QStringLiteral("Sequence"), QStringLiteral("Start..."));
        ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    }

    void StopMeasuring() {
        Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
        ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    }

    // Measures filter A until the disk is full and at least `count` measurements wait.
    void MeasureUntilWaiting(int count) {
        MeasureFilterA();
        StartNow();
        disk_->TakeAllSpace();
        ASSERT_TRUE(WaitWithEvents([count] { return GetMeasurementStore().CheckStoreState() >= count; }));
    }

    static TaskGlobalRow StoredGlobal() {
        TaskGlobalRow row;
        CORecMeasGlobal global;
        global.BindOwner(&row);
        global.Open();
        return row;
    }

    static std::vector<SequenceRow> StoredSequences() {
        SequenceRow row;
        CORecSequence sequences;
        sequences.BindSequenceOwner(&row, CORecSequence::TaskMode);
        sequences.Open();
        std::vector<SequenceRow> rows;
        for (; !sequences.IsEOF(); sequences.MoveNext()) {
            rows.push_back(row);
        }
        return rows;
    }

    static SamplingChoice SamplingOf(const SequenceRow& row) {
        return {row.modeMask, row.sampleInterval, row.compensation};
    }

    static std::string Message(const std::string& failure, const std::string& consequence) {
        return "Database error\n\n" + failure + "\n\n" + consequence;
    }
};

bool operator==(const SamplingChoice& a, const SamplingChoice& b) {
    return a.modeMask == b.modeMask && a.sampleInterval == b.sampleInterval &&
           a.compensation == b.compensation;
}

void PrintTo(const SamplingChoice& choice, std::ostream* out) {
    *out << "mode mask " << choice.modeMask << ", interval " << choice.sampleInterval << ", compensation "
         << choice.compensation;
}

// The settings of a sequence's row without its number, name and span.
std::tuple<int, int, float, int, float, int, int, int, int, std::array<std::uint8_t, 5>, int, int, int>
SettingsOf(const SequenceRow& row) {
    return {row.modeMask,     row.sampleInterval, row.airPressure,  row.rollingAvg,   row.tubeLength,
            row.chamberTime,  row.tubeTime,       row.activeFilter, row.lockedFilter, row.activeBank,
            row.measTimeMode, row.compensation,   row.reserved};
}

// What the first measurement of a task stores (the task's gases with their molecular weights and
// the monitor's serial number, its sequence's settings with the filters locked) goes with it also
// when it waited for room: the task holds what a task that never met a full disk holds, and a
// reading shown in mg/m³ when the task is opened again is the one the monitor sent.
TEST_F(OnlineStoredLate, FirstMeasurementStoredLateStoresWhatGoesWithIt) {
    StartProgram();
    NewTask(QStringLiteral("Reference"));
    MeasureFilters({0, 1});
    StartNow();
    StopMeasuring();
    const TaskGlobalRow reference = StoredGlobal();
    const SequenceRow referenceSequence = StoredSequences().front();
    EXPECT_EQ(reference.gasNames[0], SimGasName(0));
    EXPECT_EQ(reference.gasNames[1], SimGasName(1));
    EXPECT_FLOAT_EQ(reference.molWeights[0], SimMolecularWeight(0));
    EXPECT_FLOAT_EQ(reference.molWeights[1], SimMolecularWeight(1));

    NewTask(QStringLiteral("Late"));
    MeasureFilters({0, 1});
    disk_->TakeAllSpace();
    messages.Clear();
    StartOnTheFullDisk();
    ASSERT_TRUE(WaitWithEvents([] { return GetMeasurementStore().CheckStoreState() >= 2; }));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << ShownTexts();
    EXPECT_EQ(ShownTexts(), Message("saving sequence 1: database or disk is full", SettingsKept) + "\n");
    disk_->GiveRoomBack();
    ASSERT_TRUE(WaitWithEvents([] { return GetMeasurementStore().CheckStoreState() == 0; }));
    StopMeasuring();

    const TaskGlobalRow late = StoredGlobal();
    EXPECT_EQ(late.serialNumber, reference.serialNumber);
    EXPECT_EQ(late.uaNumbers, reference.uaNumbers);
    EXPECT_EQ(late.gasNames, reference.gasNames);
    EXPECT_EQ(late.molWeights, reference.molWeights);
    const std::vector<SequenceRow> sequences = StoredSequences();
    ASSERT_EQ(sequences.size(), 2u);
    EXPECT_EQ(SettingsOf(sequences.front()), SettingsOf(referenceSequence));
    EXPECT_EQ(sequences.front().startNum, 1);

    // Opened again, in mg/m³: the first measurement's reading of A is the monitor's.
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    Answer([](QWidget* dialog) {
        Click(Control(dialog, MilligramsPerCubicMetre));
        QTest::keyClick(Focus(dialog), Qt::Key_Return);
    });
    Pick(QStringLiteral("Options"), QStringLiteral("Units..."));
    OpenTask(QStringLiteral("Late"));
    const auto [numeric, cursors] = OpenNumericAndCursorWindows();
    ASSERT_NE(numeric, nullptr);
    ASSERT_NE(cursors, nullptr);
    ClickRow(*numeric, 1);
    QApplication::processEvents();
    EXPECT_NE(cursors->Item<QLabel>(CCursorView::RowLabel(0))->text().toStdString().find(SimGasName(0)),
              std::string::npos)
        << cursors->Item<QLabel>(CCursorView::RowLabel(0))->text().toStdString();
    // Stored in ppm at the norm temperature (20 °C) and shown in mg/m³ again.
    const double storedPpm = PpmOfReading(ReadingA, SimMolecularWeight(0));
    const double shown = cursors->Item<QLabel>(CCursorView::RowFirstValue(0))->text().toDouble();
    EXPECT_NEAR(shown, storedPpm * SimMolecularWeight(0) * 101.325 / (8.314462618 * 293.15), ReadingA * 1e-2)
        << cursors->Item<QLabel>(CCursorView::RowFirstValue(0))->text().toStdString();
}

// Settings entered after a stop whose sequence could not be closed belong to the next sequence:
// when the disk frees as OK is pressed, the measured sequence keeps the settings it was measured
// with, and the one its close appends takes the new ones.
TEST_F(OnlineStoredLate, SettingsAfterAStopThatCouldNotCloseBelongToTheNextSequence) {
    StartProgram();
    NewTask(QStringLiteral("Next settings"));
    MeasureUntilWaiting(1);
    StopMeasuring();
    ASSERT_TRUE(GetMeasurementStore().HasUnclosedSequence());
    const SamplingChoice measured = SamplingOf(GetCurrentSequence().Settings().Row());

    messages.Clear();
    EnterSamplingChoice([this] { disk_->GiveRoomBack(); });
    ASSERT_TRUE(WaitWithEvents([] { return StoredSequences().size() == 2; }));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{}) << ShownTexts();
    const std::vector<SequenceRow> sequences = StoredSequences();
    EXPECT_EQ(SamplingOf(sequences[0]), measured);
    EXPECT_EQ(SamplingOf(sequences[1]), SamplingChoice{});
    EXPECT_EQ(SamplingOf(GetCurrentSequence().Settings().Row()), SamplingChoice{});
}

// Settings entered on a full disk are kept, as the message says, and stored once there is room.
TEST_F(OnlineStoredLate, SettingsOnAFullDiskAreKeptAndStoredWhenThereIsRoom) {
    StartProgram();
    NewTask(QStringLiteral("Kept settings"));
    disk_->TakeAllSpace();
    messages.Clear();
    EnterSamplingChoice();
    EXPECT_EQ(ShownTexts(), Message("saving sequence 1: database or disk is full", SettingsKept) + "\n");
    EXPECT_EQ(SamplingOf(StoredSequences().front()), SamplingOf(SequenceRow()));

    disk_->GiveRoomBack();
    ASSERT_TRUE(WaitWithEvents([] { return SamplingOf(StoredSequences().front()) == SamplingChoice{}; }))
        << ::testing::PrintToString(SamplingOf(StoredSequences().front()));
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{DatabaseError}) << ShownTexts();
}

// Settings still waiting for room when the task closes are named lost, as the message that kept
// them said they would be.
TEST_F(OnlineStoredLate, SettingsStillWaitingWhenTheTaskClosesAreNamedLost) {
    StartProgram();
    NewTask(QStringLiteral("Lost settings"));
    disk_->TakeAllSpace();
    EnterSamplingChoice();
    messages.Clear();
    Pick(QStringLiteral("File"), QStringLiteral("Close"));
    ASSERT_FALSE(system().IsTaskOpen());
    std::vector<int> shown = messages.ShownIds();
    std::erase(shown, 0); // the window layout cannot be stored either
    EXPECT_EQ(shown, std::vector<int>{DatabaseError}) << ShownTexts();
    EXPECT_NE(ShownTexts().find("saving sequence 1: database or disk is full\n\nThe settings of sequence 1 "
                                "could not be stored: they are lost."),
              std::string::npos)
        << ShownTexts();
    disk_->GiveRoomBack();
    EXPECT_EQ(SamplingOf(StoredSequences().front()), SamplingOf(SequenceRow()));
}

// A user event at the previous measurement while that one waits for room waits with it, without
// a message, and is stored with it.
TEST_F(OnlineStoredLate, UserEventAtAWaitingMeasurementIsStoredWithIt) {
    StartProgram();
    NewTask(QStringLiteral("Waiting event"));
    MeasureUntilWaiting(2);
    messages.Clear();
    MeasRecord previous;
    Answer([&previous](QWidget* dialog) {
        Click(Control(dialog, CUserEventDlg::PreviousMeasurement));
        QWidget* text = Control(dialog, CUserEventDlg::EventText);
        text->setFocus();
        QTest::keyClicks(text, QStringLiteral("Valve opened"));
        previous = MeasurementStore::GetLastStored();
        Click(Control(dialog, 1)); // OK
    });
    Pick(QStringLiteral("Edit"), QStringLiteral("User Event..."));
    ASSERT_TRUE(previous.HasNumber());
    EXPECT_EQ(messages.ShownIds(), std::vector<int>{}) << ShownTexts();

    disk_->GiveRoomBack();
    ASSERT_TRUE(WaitWithEvents([] { return GetMeasurementStore().CheckStoreState() == 0; }));
    const std::vector<EventRow> stored = Events(UserEvent);
    EXPECT_EQ(stored, (std::vector<EventRow>{{UserEvent, "Valve opened", AtPreviousMeasurement}}));
    CORecEvent at;
    at.m_strFilter = "[EventType] = 0 AND [EventTime] = " + FormatOdbcTime(previous.GetTime());
    at.Open();
    EXPECT_FALSE(at.IsEOF()) << "at measurement " << previous.GetNumber();
}

} // namespace
