#pragma once

#include "CalibrationAppFixture.h"
#include "CalibrationWindowForms.h"
#include "OpenWindows.h"

#include <QRect>
#include <map>
#include <string>
#include <vector>

namespace Tpl = CalibrationTemplate;

// The calibration program with its own graphic, numeric and Cursor Values windows and its stored
// window layout, on the simulated monitor.
class CalibrationProgramWindows : public CalibrationAppFixture {
protected:
    void SetUp() override {
        CalibrationAppFixture::SetUp();
        MakeConnection();
        InstallCalibrationWindowForms(CalibrationWindowLinksFor(*connection, sequence));
    }

    void TearDown() override {
        CalibrationAppFixture::TearDown();
        RemoveCalibrationWindowForms();
    }

    // Starts the program and makes the task through File > New, with its graphic window; the
    // Window menu adds a numeric and the Cursor Values window.
    void StartWithThreeWindows(const std::string& description) {
        const CalibrationParts program = CalibrationProgramParts(*connection, sequence);
        CalibrationParts parts;
        parts.common.layout = program.common.layout;
        for (const int kind : {Tpl::Graphic, Tpl::Numeric, Tpl::CursorValues}) {
            parts.common.windows[kind] = program.common.windows.at(kind);
        }
        ASSERT_TRUE(MakeApp(std::move(parts)).InitInstance());
        newDescription = description;
        ASSERT_TRUE(Pick("File", "New"));
        ASSERT_TRUE(system().IsTaskOpen());
        openTask = TaskListEntry{description, system().GetTaskName(), "T0001234"};
        ASSERT_TRUE(Pick("Window", "New Numeric Window"));
        ASSERT_TRUE(Pick("Window", "Cursor Values", MenuWay::Mouse));
        ASSERT_EQ(Kinds(), ThreeKinds());
        messages.Clear();
    }

    void StartSequence() {
        ASSERT_TRUE(Pick("Sequence", "Start..."));
        ASSERT_TRUE(WaitFor([] { return GetMeasurementStore().GetLastStored().GetNumber() >= 2; }));
    }

    static std::vector<int> ThreeKinds() { return {Tpl::Graphic, Tpl::Numeric, Tpl::CursorValues}; }

    std::map<int, ChildFrame*> Frames() const { return OpenWindowsByKind(*app->GetMainFrame()); }
    std::vector<int> Kinds() const { return OpenWindowKinds(*app->GetMainFrame()); }
    std::map<int, QRect> Placements() const { return OpenWindowPlacements(*app->GetMainFrame()); }
    int CurrentMenu() const { return app->GetMainFrame()->CurrentMenuId(); }
};
