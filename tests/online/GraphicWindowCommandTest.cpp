#include "CGraphView.h"
#include "GasPage.h"
#include "MainFrame.h"
#include "MenuBarUser.h"
#include "MonitorSetupSource.h"
#include "NumView.h"
#include "OnlineAppFixture.h"
#include "OnlineCommands.h"
#include "OnlineProgramParts.h"
#include "ProgramParts.h"
#include "QtTestApplication.h"
#include "SequenceSheet.h"
#include "SplashWindow.h"
#include "TaskRecordsets.h"
#include "TaskViews.h"
#include "Units.h"
#include "WindowLayoutStore.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QTest>
#include <set>

namespace {

class GraphicWindowCommandTest : public OnlineAppFixture {
protected:
    // The program with its own windows and dialogs, a task made by New with the description.
    COnlineApp& StartWithNewTask(const char* description) {
        return OnlineAppFixture::StartWithNewTask(OnlineProgramParts(), description);
    }
};

std::vector<CGraphView*> GraphViews(const COnlineApp& app) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    std::vector<CGraphView*> views;
    for (ChildFrame* frame : app.GetMainFrame()->ChildFrames()) {
        if (auto* view = dynamic_cast<CGraphView*>(frame->GetActiveView())) {
            views.push_back(view);
        }
    }
    return views;
}

long StoredWindows() {
    CORecOpenWindows rows;
    rows.Open(CRecordset::snapshot);
    long count = 0;
    for (; !rows.IsEOF(); rows.MoveNext()) {
        ++count;
    }
    return count;
}

TEST_F(GraphicWindowCommandTest, NewTaskOpensAGraphicWindowAndTheCommandAnotherOneThatTheTaskKeeps) {
    COnlineApp& app = StartWithNewTask("Graphic test");
    EXPECT_EQ(GraphViews(app).size(), 1u) << "a task without stored windows shows one graphic window";

    app.DispatchCommand(OnlineCommand::NewGraphicWindow);
    const std::vector<CGraphView*> views = GraphViews(app);
    ASSERT_EQ(views.size(), 2u);
    EXPECT_EQ(views[1]->GetParentFrame()->windowTitle(), QStringLiteral("Graphic Window 2"));

    GetWindowLayoutStore().SaveOpenWindows();
    EXPECT_EQ(StoredWindows(), 2);
    EXPECT_TRUE(messages.Shown().empty());
}

// The filter and unit of every curve of a window.
std::vector<std::pair<int, int>> CurvesOf(const WindowSettings& settings) {
    std::vector<std::pair<int, int>> curves;
    for (const CurveEntry& curve : settings.Curves()) {
        curves.emplace_back(curve.GetFilter(), curve.GetUnit());
    }
    return curves;
}

// Sequence > Settings...: on the Gas page exactly the filters are measured (each gas filter with
// the first gas of its list), then OK.
void ChooseGases(MainFrame& main, std::set<int> filters) {
    AnswerNextModal([filters](QWidget* modal) {
        auto* sheet = dynamic_cast<COSequenceSheet*>(modal);
        if (sheet == nullptr || !QTest::qWaitForWindowActive(modal) || !sheet->SetActivePage(1)) {
            ADD_FAILURE() << "no sequence settings sheet on its Gas page";
            if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                dialog->reject();
            }
            return;
        }
        PropertyPage* page = sheet->Page(1);
        for (int filter = 0; filter < CGasPage::Filters; ++filter) {
            auto* check = page->Item<QCheckBox>(CGasPage::CheckIds[filter]);
            if (check->isChecked() != filters.contains(filter)) {
                check->setFocus();
                QTest::keyClick(check, Qt::Key_Space);
            }
            if (filter < CGasPage::GasFilters && filters.contains(filter)) {
                QWidget* gas = page->Item(CGasPage::GasComboIds[filter]);
                gas->setFocus();
                QTest::keyClick(gas, Qt::Key_Home);
            }
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    ASSERT_TRUE(PickMenuItem(main, QStringLiteral("Sequence"), QStringLiteral("Settings...")));
}

// Sequence > Settings... changes what the sequence measures, not what the open windows show: each
// keeps its curves and their units until the user changes them in its properties. A window opened
// afterwards shows the gases of the new settings in the units set now.
TEST_F(GraphicWindowCommandTest, OpenWindowsKeepTheirCurvesThroughTheSequenceSettings) {
    MonitorSetup setup;
    const char* gases[] = {"CO2", "CH4", "N2O"};
    for (std::size_t filter = 0; filter < 3; ++filter) {
        setup.channels[filter].uaNumber.Assign(("UA98" + std::to_string(filter)).c_str());
        setup.channels[filter].banks[0].gasName.Assign(gases[filter]);
    }
    SetMonitorSetupSource(&setup);
    COnlineApp& app = StartWithNewTask("Gases");
    MainFrame& main = *app.GetMainFrame();
    system().SetGasConcUnit(GasUnit::Ppm);
    ChooseGases(main, {0, 2, 5});
    ASSERT_TRUE(PickMenuItem(main, QStringLiteral("Window"), QStringLiteral("New Graphic Window")));
    ASSERT_TRUE(PickMenuItem(main, QStringLiteral("Window"), QStringLiteral("New Numeric Window")));
    std::vector<CGraphView*> graphs = GraphViews(app);
    ASSERT_EQ(graphs.size(), 2u);
    CNumView* numeric = nullptr;
    for (ChildFrame* frame : main.ChildFrames()) {
        numeric = numeric != nullptr ? numeric : dynamic_cast<CNumView*>(frame->GetActiveView());
    }
    ASSERT_NE(numeric, nullptr);
    const int humidity = system().GetHumidityUnit();
    const std::vector<std::pair<int, int>> first = {{0, GasUnit::Ppm}, {2, GasUnit::Ppm}, {5, humidity}};
    ASSERT_EQ(CurvesOf(graphs[1]->Settings()), first);
    ASSERT_EQ(CurvesOf(numeric->Settings()), first);
    const std::vector<std::pair<int, int>> beforeAnyGas = CurvesOf(graphs[0]->Settings());

    // Other gases and another unit: N2O left out, CH4 chosen, the concentrations in mg/m³.
    system().SetGasConcUnit(GasUnit::MilligramPerM3);
    ChooseGases(main, {0, 1, 5});
    ASSERT_TRUE(GetCurrentSequence().Settings().IsFilterActive(1));
    EXPECT_EQ(CurvesOf(graphs[0]->Settings()), beforeAnyGas);
    EXPECT_EQ(CurvesOf(graphs[1]->Settings()), first);
    EXPECT_EQ(CurvesOf(numeric->Settings()), first);

    ASSERT_TRUE(PickMenuItem(main, QStringLiteral("Window"), QStringLiteral("New Graphic Window")));
    graphs = GraphViews(app);
    ASSERT_EQ(graphs.size(), 3u);
    EXPECT_EQ(CurvesOf(graphs[2]->Settings()),
              (std::vector<std::pair<int, int>>{
                  {0, GasUnit::MilligramPerM3}, {1, GasUnit::MilligramPerM3}, {5, humidity}}));
    EXPECT_TRUE(messages.Shown().empty());
    SetMonitorSetupSource(nullptr);
}

// A point of the graph's plot at the x of the measurement.
QPoint PlotPointOf(const CGraphView& graph, int number) {
    for (int x = 0; x <= graph.PlotRect().width(); ++x) {
        if (graph.FindNearestRecord(x).GetNumber() == number) {
            return {graph.PlotRect().left() + x, graph.PlotRect().center().y()};
        }
    }
    ADD_FAILURE() << "measurement " << number << " is not plotted";
    return {};
}

// View > Zoom In of the online graphic window: the range starts at the earlier of the two cursors,
// and its end stays where it was (the newest measurement of a window that follows them).
TEST_F(GraphicWindowCommandTest, ZoomInStartsTheRangeAtTheEarlierCursorAndKeepsItsEnd) {
    COnlineApp& app = StartWithNewTask("Zoom");
    const std::time_t newest = std::time(nullptr);
    const auto timeOf = [newest](int number) { return newest - (30 - number) * 60; };
    {
        CORecMeas meas;
        meas.Open(CRecordset::dynaset);
        for (int number = 1; number <= 30; ++number) {
            meas.AddNew();
            meas.m_MeasNo = number;
            meas.m_MeasTime = timeOf(number);
            meas.m_FilterValues.fill(NoValue);
            meas.m_FilterValues[0] = static_cast<float>(number);
            meas.Update();
        }
    }
    ASSERT_EQ(GraphViews(app).size(), 1u);
    CGraphView& graph = *GraphViews(app).front();
    WindowSettings& settings = graph.Settings();
    settings.SetRangeFirstTime(timeOf(1));
    settings.SetRangeLastTime(newest);
    UpdateTaskViews(HintEventsChanged); // reloads the range
    MainFrame& main = *app.GetMainFrame();
    ASSERT_TRUE(PickMenuItem(main, QStringLiteral("Window"), QStringLiteral("Cursor Values")));
    graph.GetParentFrame()->ActivateFrame();
    graph.repaint();

    // A drag from measurement 19 back to 10; the first press after the activation only activates.
    const QPoint from = PlotPointOf(graph, 19);
    const QPoint to = PlotPointOf(graph, 10);
    for (int press = 0; press < 2 && graph.AnchorRecord().GetNumber() != 19; ++press) {
        QTest::mousePress(graph.viewport(), Qt::LeftButton, {}, from);
    }
    QTest::mouseMove(graph.viewport(), to);
    QTest::mouseRelease(graph.viewport(), Qt::LeftButton, {}, to);
    ASSERT_EQ(graph.AnchorRecord().GetNumber(), 19);
    ASSERT_EQ(graph.MovingRecord().GetNumber(), 10);

    ASSERT_TRUE(PickMenuItem(main, QStringLiteral("View"), QStringLiteral("Zoom In")));
    EXPECT_EQ(settings.GetRangeStart(), timeOf(10));
    EXPECT_EQ(settings.GetRangeEnd(), newest);
    EXPECT_TRUE(messages.Shown().empty());
}

} // namespace
