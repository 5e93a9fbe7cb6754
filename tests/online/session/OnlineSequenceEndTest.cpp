#include "CursorView.h"
#include "NumView.h"
#include "NumericRowClick.h"
#include "OdbcStatement.h"
#include "OnlineSessionFixture.h"
#include "TaskNames.h"

#include <QPushButton>
#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int StopEvent = 6;
constexpr int StopQuestion = 167;
constexpr char Task[] = "Measured";

// The ways a user ends a measurement: each stops the sequence the normal way.
enum class Ending { Stop, FileClose, FileNew, Exit };

std::string EndingName(const testing::TestParamInfo<Ending>& info) {
    switch (info.param) {
    case Ending::Stop:
        return "Stop";
    case Ending::FileClose:
        return "FileClose";
    case Ending::FileNew:
        return "FileNew";
    case Ending::Exit:
        return "Exit";
    }
    return {};
}

class ViewSettingsWhileMeasuring : public OnlineSession, public testing::WithParamInterface<Ending> {
protected:
    // Ends the measurement as the user does; every way but Stop asks first and is answered OK.
    void EndMeasuring(Ending ending) {
        switch (ending) {
        case Ending::Stop:
            Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
            ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
            return;
        case Ending::FileClose:
            messages.QueueAnswer(DialogResult::Ok);
            Pick(QStringLiteral("File"), QStringLiteral("Close"));
            break;
        case Ending::FileNew:
            messages.QueueAnswer(DialogResult::Ok);
            // The task is closed before the new one is asked for; the user then cancels.
            Answer([](QWidget* dialog) { QTest::keyClick(Focus(dialog), Qt::Key_Escape); });
            Pick(QStringLiteral("File"), QStringLiteral("New"));
            break;
        case Ending::Exit:
            messages.QueueAnswer(DialogResult::Ok);
            Pick(QStringLiteral("File"), QStringLiteral("Exit"));
            ASSERT_TRUE(WaitWithEvents([&] { return !Main().isVisible(); }));
            break;
        }
        EXPECT_EQ(monitorConnection->GetState(), MonitorConnection::Idle);
        EXPECT_FALSE(system().IsTaskOpen());
    }

    // Back in the measured task, ready to start again.
    void BackToTheTask(Ending ending) {
        if (ending == Ending::Exit) {
            EndProgramRun();
            MakeProgram();
            StartProgram();
        }
        if (ending != Ending::Stop) {
            OpenTask(QString::fromLatin1(Task));
        }
    }

    // "View Settings..." of the Cursor Values window at the clicked row, closed with Cancel.
    void ViewSettingsAndCancel() {
        std::map<int, ChildFrame*> frames = Frames();
        auto* numeric = dynamic_cast<CNumView*>(frames[OnlineTemplate::Numeric]->GetActiveView());
        auto* cursors = dynamic_cast<CCursorView*>(frames[OnlineTemplate::CursorValues]->GetActiveView());
        ASSERT_NE(numeric, nullptr);
        ASSERT_NE(cursors, nullptr);
        const int shown = numeric->FindNearestRow(numeric->viewport()->height() / 2).GetNumber();
        ASSERT_GT(shown, 0);
        ClickRow(*numeric, shown);
        auto* button = cursors->Item<QPushButton>(CCursorView::ViewSettingsButton);
        ASSERT_TRUE(button->isEnabled());
        bool sheetShown = false;
        Answer([&sheetShown](QWidget* modal) {
            sheetShown = dynamic_cast<COSequenceSheet*>(modal) != nullptr;
            Click(Control(modal, DialogResult::Cancel));
        });
        QTest::mouseClick(button, Qt::LeftButton);
        ASSERT_TRUE(sheetShown);
    }
};

// The stored measurements' times by number; the numbers run from 1 without a gap.
std::map<int, std::time_t> StoredMeasurements() {
    CORecMeas meas;
    meas.m_strSort = "[MeasNo]";
    meas.Open();
    std::map<int, std::time_t> times;
    for (; !meas.IsEOF(); meas.MoveNext()) {
        times[meas.m_MeasNo] = meas.m_MeasTime;
    }
    EXPECT_TRUE(times.empty() || (times.begin()->first == 1 && times.rbegin()->first == int(times.size())));
    return times;
}

// The task holds the measured sequences that ended with the given last measurements, each closed
// with its stop event at that measurement, and the sequence prepared after them; every stored
// measurement belongs to exactly one measured sequence.
void ExpectClosedSequences(const std::vector<int>& lastNumbers) {
    const std::map<int, std::time_t> measured = StoredMeasurements();
    ASSERT_EQ(int(measured.size()), lastNumbers.back());

    CORecSequenceSpan rows;
    rows.Open();
    std::vector<SequenceSpan> sequences;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        sequences.push_back(rows.Row());
    }
    ASSERT_EQ(sequences.size(), lastNumbers.size() + 1) << "the measured sequences and the prepared one";
    int first = 1;
    for (std::size_t i = 0; i < lastNumbers.size(); ++i) {
        const int last = lastNumbers[i];
        EXPECT_EQ(sequences[i].startNum, first) << "sequence " << i + 1;
        EXPECT_EQ(sequences[i].stopNum, last) << "sequence " << i + 1;
        EXPECT_EQ(sequences[i].startTime, measured.at(first)) << "sequence " << i + 1;
        EXPECT_EQ(sequences[i].stopTime, measured.at(last)) << "sequence " << i + 1;
        first = last + 1;
    }
    EXPECT_EQ(sequences.back().startNum, sequences[lastNumbers.size() - 1].startNum);
    EXPECT_EQ(sequences.back().stopNum, lastNumbers.back());
    for (const auto& [number, time] : measured) {
        const auto holds = [number](const SequenceSpan& s) {
            return s.startNum <= number && number <= s.stopNum;
        };
        EXPECT_EQ(std::count_if(sequences.begin(), sequences.end() - 1, holds), 1)
            << "measurement " << number;
    }

    CORecEvent events;
    events.m_strFilter = "EventType = " + std::to_string(StopEvent);
    events.m_strSort = "EventTime";
    events.Open();
    std::vector<std::pair<std::time_t, std::string>> stops;
    for (; !events.IsEOF(); events.MoveNext()) {
        stops.emplace_back(events.m_EventTime, events.m_EventText);
    }
    std::vector<std::pair<std::time_t, std::string>> expected;
    for (const int last : lastNumbers) {
        expected.emplace_back(measured.at(last), "Measurement task stopped");
    }
    EXPECT_EQ(stops, expected);
}

// A look at the settings of the sequence at the cursor while it measures, closed with Cancel,
// leaves the running sequence as it was: ending the measurement afterwards stores the stop event
// at the last measurement and closes the sequence with it, without any message but the stop
// question, and the next start measures in a sequence of its own.
TEST_P(ViewSettingsWhileMeasuring, LeavesTheSequenceToBeClosedAndTheNextStartAppendsOne) {
    const Ending ending = GetParam();
    StartProgram();
    NewTask(QString::fromLatin1(Task));
    MeasureFilterA();
    StartNow();
    Pick(QStringLiteral("Window"), QStringLiteral("New Numeric Window"));
    Pick(QStringLiteral("Window"), QStringLiteral("Cursor Values"));
    ViewSettingsAndCancel();
    messages.Clear();

    EndMeasuring(ending);
    const std::vector<int> asked =
        ending == Ending::Stop ? std::vector<int>{} : std::vector<int>{StopQuestion};
    EXPECT_EQ(messages.ShownIds(), asked);
    const int first = int(StoredMeasurements().size());
    ExpectClosedSequences({first});

    BackToTheTask(ending);
    messages.Clear();
    StartNow();
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    EXPECT_TRUE(messages.Shown().empty());
    const int second = int(StoredMeasurements().size());
    EXPECT_GT(second, first);
    ExpectClosedSequences({first, second});
}

// Runs the statement on the open task's database, beside the program.
void ExecuteOnTask(const std::string& sql) {
    CDatabase database;
    database.Open(ConnectString(GetSystemDatabase().GetTaskName()));
    OdbcStatement(database.Handle()).Execute(sql);
}

// A stop whose sequence the database does not let close has stopped measuring all the same, and
// the message says so; once the database takes it, the sequence is closed (here at the latest
// when the task closes for the next opening).
TEST_F(OnlineSession, AStopThatCannotCloseTheSequenceSaysTheMeasurementHasStopped) {
    StartProgram();
    NewTask(QString::fromLatin1(Task));
    MeasureFilterA();
    StartNow();
    ExecuteOnTask(
        "CREATE TRIGGER refuse BEFORE UPDATE ON Sequence BEGIN SELECT RAISE(ABORT, 'refused'); END");
    messages.Clear();

    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    ASSERT_EQ(messages.ShownIds(), std::vector<int>{148});
    EXPECT_EQ(
        messages.Shown().front().text.toStdString(),
        "Database error\n\nclosing sequence 1: refused\n\nThe measurement has stopped, but its sequence "
        "could not be closed. It is closed, with the measurements not stored yet, as soon as the database "
        "takes them; no sequence starts before.");

    ExecuteOnTask("DROP TRIGGER refuse");
    messages.Clear();
    OpenTask(QString::fromLatin1(Task));
    EXPECT_TRUE(messages.Shown().empty());
    ExpectClosedSequences({int(StoredMeasurements().size())});
}

INSTANTIATE_TEST_SUITE_P(Endings, ViewSettingsWhileMeasuring,
                         testing::Values(Ending::Stop, Ending::FileClose, Ending::FileNew, Ending::Exit),
                         EndingName);

} // namespace
