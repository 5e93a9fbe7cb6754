#include "CGraphView.h"
#include "MdiWindowUser.h"
#include "NotificationHub.h"
#include "OnlineSessionFixture.h"
#include "StatusView.h"

#include <QLabel>
#include <QMdiArea>
#include <ctime>

namespace {

// What the Measurement Status window shows once a measurement is stored (the hub's new data for
// the windows follows the storing of each record), with the number of that measurement.
class StatusAtEachStoredMeasurement : public Observer {
public:
    StatusAtEachStoredMeasurement() { GetNotificationHub().Attach(this); }
    ~StatusAtEachStoredMeasurement() override { GetNotificationHub().Detach(this); }
    StatusAtEachStoredMeasurement(const StatusAtEachStoredMeasurement&) = delete;
    StatusAtEachStoredMeasurement& operator=(const StatusAtEachStoredMeasurement&) = delete;

    struct Seen {
        int number;
        std::string state;
        std::string time;
        std::string valueA;
        std::string unitA;
    };

    void Update(Subject*) override {
        if (view == nullptr || GetNotificationHub().GetState() != NotifyNewData) {
            return;
        }
        const auto text = [this](int id) { return view->Item<QLabel>(id)->text().toStdString(); };
        seen.push_back({GetCurrentSequence().Settings().GetLastMeasNo(), text(CStatusView::StateText),
                        text(CStatusView::TimeText), text(CStatusView::FirstValue),
                        text(CStatusView::FirstUnit)});
    }

    const CStatusView* view = nullptr;
    std::vector<Seen> seen;
};

struct StoredRow {
    std::time_t time;
    float a;
};

StoredRow StoredMeasurement(int number) {
    CORecMeas meas;
    meas.m_strFilter = "MeasNo = " + std::to_string(number);
    meas.Open();
    EXPECT_FALSE(meas.IsEOF()) << number;
    return meas.IsEOF() ? StoredRow{0, 0.0f} : StoredRow{meas.m_MeasTime, meas.m_FilterValues[0]};
}

// The locale's time of day, as the window writes it.
std::string LocaleTime(std::time_t time) {
    std::tm local{};
    localtime_r(&time, &local);
    char text[64];
    return std::string(text, std::strftime(text, sizeof text, "%X", &local));
}

// The Measurement Status window, with no other window than a graphic window without curves,
// turns "Active" when measuring begins and shows each new measurement as it is stored: its time
// and filter A's value (ppm, two decimals) are those of the task's row.
TEST_F(OnlineSession, TheStatusWindowFollowsEachMeasurementOnItsOwn) {
    monitor.WithState([](MonitorState& state) {
        state.sampleSource = [](MonitorState& s) {
            SimMeasurement sample;
            sample.counter = ++s.sampleCounter;
            sample.time = std::time(nullptr);
            sample.filters[0].value = 10.0f * static_cast<float>(s.sampleCounter); // mg/m³, each new
            return sample;
        };
    });
    StartProgram();
    NewTask(QStringLiteral("Status alone"));
    MeasureFilterA();
    ASSERT_EQ(Frames().size(), 1u);
    auto* graph = dynamic_cast<CGraphView*>(Frames().begin()->second->GetActiveView());
    ASSERT_NE(graph, nullptr);
    ASSERT_TRUE(graph->Settings().Curves().empty());

    Pick(QStringLiteral("Window"), QStringLiteral("Measurement Status"));
    ASSERT_EQ(Frames().count(OnlineTemplate::Status), 1u);
    StatusAtEachStoredMeasurement witness;
    witness.view = dynamic_cast<CStatusView*>(Frames()[OnlineTemplate::Status]->GetActiveView());
    ASSERT_NE(witness.view, nullptr);

    Answer([](QWidget* dialog) { QTest::keyClick(Focus(dialog), Qt::Key_Return); });
    Pick(QStringLiteral("Sequence"), QStringLiteral("Start..."));
    ASSERT_TRUE(WaitWithEvents([&] { return witness.seen.size() >= 3; }));
    witness.view = nullptr;
    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));

    for (std::size_t i = 0; i < 3; ++i) {
        const StatusAtEachStoredMeasurement::Seen& seen = witness.seen[i];
        SCOPED_TRACE(seen.number);
        EXPECT_EQ(seen.number, static_cast<int>(i) + 1);
        const StoredRow row = StoredMeasurement(seen.number);
        EXPECT_EQ(seen.state, "Active");
        EXPECT_EQ(seen.time, LocaleTime(row.time));
        EXPECT_EQ(seen.valueA, QString::asprintf("%.2f", static_cast<double>(row.a)).toStdString());
        EXPECT_EQ(seen.unitA, "ppm");
    }
}

// Whether every text of the window shows whole: each label is as wide as its text, and lies
// wholly inside each widget around it up to the main window's area, which would cut it off.
::testing::AssertionResult EveryTextShowsWhole(const ChildFrame& frame) {
    const QWidget* area = frame.mdiArea() != nullptr ? frame.mdiArea()->viewport() : nullptr;
    if (area == nullptr || frame.parentWidget() != area) {
        return ::testing::AssertionFailure() << "the window is not in the main window's area";
    }
    for (const QLabel* label : frame.findChildren<QLabel*>()) {
        const std::string text = label->text().toStdString();
        if (label->width() < label->fontMetrics().horizontalAdvance(label->text())) {
            return ::testing::AssertionFailure() << "\"" << text << "\" is narrower than its text";
        }
        for (const QWidget* around = label->parentWidget();; around = around->parentWidget()) {
            const QRect inside(label->mapTo(around, QPoint(0, 0)), label->size());
            if (!around->rect().contains(inside)) {
                return ::testing::AssertionFailure()
                       << "\"" << text << "\" is cut off by " << around->metaObject()->className();
            }
            if (around == area) {
                break;
            }
        }
    }
    return ::testing::AssertionSuccess();
}

// The Measurement Status window shows its whole texts in every state of the measurement: while a
// planned start waits (a long state text), after the window was dragged elsewhere, while it
// measures and once it has stopped.
TEST_F(OnlineSession, TheStatusWindowShowsItsWholeTextsInEveryState) {
    StartProgram();
    Main().resize(900, 700);
    NewTask(QStringLiteral("Status texts"));
    MeasureFilterA();
    Pick(QStringLiteral("Window"), QStringLiteral("Measurement Status"));
    ChildFrame* frame = Frames()[OnlineTemplate::Status];
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CStatusView*>(frame->GetActiveView());
    ASSERT_NE(view, nullptr);
    const auto text = [view](int id) { return view->Item<QLabel>(id)->text().toStdString(); };
    EXPECT_TRUE(EveryTextShowsWhole(*frame));

    PlanStart(240);
    QCoreApplication::processEvents();
    EXPECT_EQ(
        text(CStatusView::StateText),
        "Delayed start at " +
            (CDateEdit::DateText(plannedStart) + " " + CTimeEdit::TimeText(plannedStart)).toStdString());
    EXPECT_TRUE(EveryTextShowsWhole(*frame));

    const QPoint before = frame->pos();
    ASSERT_TRUE(DragMdiTitleBar(*frame, QPoint(-120, -80)));
    ASSERT_TRUE(WaitWithEvents([&] { return frame->pos() != before; }));
    EXPECT_TRUE(EveryTextShowsWhole(*frame));

    timers.Fire(timers.pending.begin()->first); // the planned time
    ASSERT_TRUE(WaitForState(MonitorConnection::Active));
    ASSERT_TRUE(WaitWithEvents([&] { return !text(CStatusView::FirstValue).empty(); }));
    EXPECT_EQ(text(CStatusView::StateText), "Active");
    EXPECT_TRUE(EveryTextShowsWhole(*frame));

    Pick(QStringLiteral("Sequence"), QStringLiteral("Stop"));
    ASSERT_TRUE(WaitForState(MonitorConnection::Idle));
    QCoreApplication::processEvents();
    EXPECT_EQ(text(CStatusView::StateText), "Idle");
    EXPECT_TRUE(EveryTextShowsWhole(*frame));
}

} // namespace
