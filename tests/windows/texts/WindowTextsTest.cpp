#include "WindowTexts.h"

#include "CalibrationProgramParts.h"
#include "CalibrationWindowForms.h"
#include "ControlStringIds.h"
#include "DataStringIds.h"
#include "OnlineResources.h"
#include "PresentationParts.h"
#include "PresentationResources.h"
#include "StringTable.h"
#include "WindowChannelForm.h"
#include "WindowProgramForm.h"
#include "WindowRangeForm.h"
#include "WindowStringIds.h"
#include "WindowValueForm.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The program's strings and forms installed as its start-up installs them.
void InstallOnline() {
    InstallProgramStrings(&OnlineStrings());
}

void InstallCalibration() {
    InstallCalibrationStrings();
    InstallCalibrationWindowForms({});
}

void InstallPresentation() {
    InstallProgramStrings(&PresentationStrings());
    InstallPresentationForms();
}

void RemoveForms() {
    InstallProgramStrings(nullptr);
    RemoveCalibrationWindowForms();
    InstallWindowProgramForm({});
    InstallWindowValueForm(nullptr);
    InstallWindowRangeForm(nullptr);
    SetWindowStringIds({});
    SetControlStringIds({});
    SetDataStringIds({});
}

// Every text the measurement windows and their pages can load has a text in the string table of
// each program that shows them: the Cursor Values window's labels and headings, the pages'
// messages, the window and database messages.
TEST(WindowTexts, EveryProgramHasEveryTextItsWindowsLoad) {
    const struct {
        const char* program;
        std::function<void()> install;
        std::size_t atLeast; // the ids the program's windows load
    } programs[] = {{"online", InstallOnline, 15},
                    {"calibration", InstallCalibration, 14},
                    {"presentation", InstallPresentation, 13}};
    for (const auto& program : programs) {
        SCOPED_TRACE(program.program);
        program.install();
        const std::vector<int> ids = LoadedWindowStringIds();
        EXPECT_GE(ids.size(), program.atLeast);
        for (const int id : ids) {
            EXPECT_FALSE(LoadProgramString(id).isEmpty()) << "string " << id;
        }
        RemoveForms();
    }
}

// The texts the programs number differently come under each program's own number (the Y-axis
// page's "legal interval" is 149 in the presentation program, where 153 is "Unable to create
// file").
TEST(WindowTexts, EachProgramLoadsTheTextsUnderItsOwnNumbers) {
    const struct {
        const char* program;
        std::function<void()> install;
        int WindowStringIds::*id;
        int number;
        const char* text;
    } cases[] = {
        {"online", InstallOnline, &WindowStringIds::legalInterval, 153, "Please enter a legal Interval"},
        {"presentation", InstallPresentation, &WindowStringIds::legalInterval, 149,
         "Please enter a legal Interval"},
        {"calibration", InstallCalibration, &WindowStringIds::unableToFindSequence, 214,
         "Unable to find sequence"},
        {"presentation", InstallPresentation, &WindowStringIds::unableToFindSequence, 201,
         "Unable to find sequence"},
        {"presentation", InstallPresentation, &WindowStringIds::cursorPosition, 131, "Cursor Pos:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        c.install();
        const int id = GetWindowStringIds().*c.id;
        EXPECT_EQ(id, c.number);
        EXPECT_EQ(LoadProgramString(id), QString::fromUtf8(c.text));
        RemoveForms();
    }
}

} // namespace
