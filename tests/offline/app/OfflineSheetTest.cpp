#include "AlarmListBox.h"
#include "DataComboBox.h"
#include "OfflineSheetFixture.h"
#include "StandardCommands.h"
#include "TypingRefusal.h"
#include "UnitsDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <functional>
#include <utility>
#include <vector>

namespace {

// The offline form of the sheet and of its Sampling and Alarms pages.
class OfflineSheetTest : public OfflineSheetFixture {
protected:
    PropertyPage* Activate(int index) {
        EXPECT_TRUE(sheet->SetActivePage(index));
        return sheet->Page(index);
    }
    CAlarmListBox& AlarmList(PropertyPage* alarms) {
        return dynamic_cast<CAlarmListBox&>(*alarms->Item(CAlarmsPage::AlarmList));
    }
    void AddAlarm(PropertyPage* alarms, int comboIndex, const char* limit) {
        auto* gas = dynamic_cast<CDataComboBox*>(alarms->Item(CAlarmsPage::GasCombo));
        gas->setCurrentIndex(comboIndex);
        Type(alarms->Item(CAlarmsPage::LimitEdit), QString::fromLatin1(limit));
        Press(alarms->Item(CAlarmsPage::AddButton));
    }
};

// The sheet's caption, pages and buttons. "Units...", Escape and the window's close button each run
// the Units dialog and keep the sheet open; only "Close" ends it.
TEST_F(OfflineSheetTest, ClosesOnlyByCloseWhileEscapeAndTheCloseButtonRunUnits) {
    ShowSheet();
    EXPECT_EQ(sheet->windowTitle(), QStringLiteral("Offline - Sequence Settings"));
    std::vector<QString> captions;
    for (int i = 0; i < sheet->PageCount(); ++i) {
        captions.push_back(sheet->Page(i)->Caption());
    }
    EXPECT_EQ(captions, (std::vector<QString>{QStringLiteral("Sampling"), QStringLiteral("Gas"),
                                              QStringLiteral("Alarms"), QStringLiteral("Up/Download")}));
    EXPECT_EQ(sheet->ActiveIndex(), 3);
    EXPECT_EQ(sheet->Item<QPushButton>(DialogResult::Ok)->text(), QStringLiteral("Close"));
    EXPECT_EQ(sheet->Item<QPushButton>(DialogResult::Cancel)->text().remove(u'&'),
              QStringLiteral("Units..."));
    EXPECT_EQ(sheet->ApplyButton()->text().remove(u'&'), QStringLiteral("Default..."));
    const QList<QPushButton*> buttons = sheet->findChildren<QPushButton*>();
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* button) {
        return button->text() == QStringLiteral("About Offline...");
    }));

    const std::vector<std::pair<const char*, std::function<void()>>> ways{
        {"Units...", [this] { Press(sheet->Item(DialogResult::Cancel)); }},
        {"Escape", [this] { QTest::keyClick(sheet.get(), Qt::Key_Escape); }},
        {"close button", [this] { sheet->close(); }},
    };
    for (const auto& [way, use] : ways) {
        SCOPED_TRACE(way);
        bool unitsShown = false;
        AnswerNextModal([&unitsShown](QWidget* dialog) {
            unitsShown = dynamic_cast<CUnitsDlg*>(dialog) != nullptr;
            static_cast<QDialog*>(dialog)->reject();
        });
        use();
        EXPECT_TRUE(unitsShown);
        EXPECT_TRUE(sheet->isVisible());
    }

    Press(sheet->Item(DialogResult::Ok));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), DialogResult::Ok);
}

// The Sampling page's offline form: check box 1063, a tube length typed as digits only but shown
// with its decimals when set, and Tab starting at the air pressure.
TEST_F(OfflineSheetTest, SamplingPageTakesItsOfflineForm) {
    sequence().SetSequenceTubeLength(2.5f);
    ShowSheet();
    PropertyPage* sampling = Activate(0);
    EXPECT_NE(sampling->Item<QCheckBox>(1063), nullptr);
    EXPECT_EQ(sampling->Item(1146), nullptr);
    EXPECT_EQ(sampling->Item(CSamplingPage::PressureUnitText), nullptr);
    EXPECT_EQ(sampling->Item<QLabel>(-1)->text(), QStringLiteral("kPa"));

    auto* tubeLength = sampling->Item<QLineEdit>(CSamplingPage::TubeLengthEdit);
    EXPECT_EQ(tubeLength->text(), QStringLiteral("2.50"));
    EXPECT_TRUE(sheet->SetActivePage(1)) << "the value set by the program passes unchanged";
    EXPECT_FLOAT_EQ(sequence().GetSequenceTubeLength(), 2.5f);
    // A character the edit does not take is refused where the user can see it, each time.
    Activate(0);
    Type(tubeLength, QString());
    for (const auto& [key, text] :
         {std::pair{"-", "Only digits can be typed here: \"-\" is not taken."}, std::pair{"3", ""},
          std::pair{".", "Only digits can be typed here: \".\" is not taken."}, std::pair{"7", ""},
          std::pair{"x", "Only digits can be typed here: \"x\" is not taken."}}) {
        SCOPED_TRACE(key);
        if (QLabel* shown = ShownTypingRefusal(tubeLength)) {
            shown->hide(); // read: the note goes once the user has seen it
        }
        QTest::keyClicks(tubeLength, QString::fromLatin1(key));
        QLabel* note = ShownTypingRefusal(tubeLength);
        EXPECT_EQ(note != nullptr ? note->text().toStdString() : std::string(), text);
    }
    EXPECT_EQ(tubeLength->text(), QStringLiteral("37"));

    // Tab visits the air pressure first, then the edits, the two radio groups, the tube length
    // and the check boxes.
    const std::vector<int> order{1037, 1020, 1024, 1030, 1031, 1018, 1019,
                                 1026, 1029, 1027, 1008, 1009, 1063};
    std::vector<int> visited;
    for (QWidget* widget = sampling->nextInFocusChain(); widget != sampling;
         widget = widget->nextInFocusChain()) {
        for (const int id : order) {
            if (sampling->Item(id) == widget && (widget->focusPolicy() & Qt::TabFocus) != 0) {
                visited.push_back(id);
            }
        }
    }
    EXPECT_EQ(visited, order);
}

// The display average "Average (HH:MM)" takes a time typed over its whole text, and counts only
// while it is ticked: unticked, a time it cannot take neither keeps the page from being left nor
// is stored.
TEST_F(OfflineSheetTest, TheDisplayAverageTakesTypingOverItsTextAndCountsOnlyWhenTicked) {
    sequence().EnableDisplayAveraging(true);
    sequence().SetDisplayAveragingTime(10);
    ShowSheet();
    PropertyPage* sampling = Activate(0);
    auto* average = sampling->Item<QLineEdit>(CSamplingPage::DisplayAverageEdit);
    auto* ticked = sampling->Item<QCheckBox>(1063);
    ASSERT_TRUE(ticked->isChecked());
    const auto typeOver = [average](const char* text) {
        average->setFocus();
        QTest::keyClick(average, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(average, QString::fromLatin1(text));
    };

    typeOver("01:30");
    EXPECT_EQ(average->text(), QStringLiteral("01:30"));
    EXPECT_EQ(ShownTypingRefusal(average), nullptr);
    EXPECT_TRUE(sheet->SetActivePage(1));
    EXPECT_EQ(sequence().GetDisplayAveragingTime(), 90);

    Activate(0);
    typeOver("13:00");
    EXPECT_FALSE(sheet->SetActivePage(1)) << "ticked, 13:00 is beyond 12:00";
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, QStringLiteral("Please enter an interval between 00:10 and 12:00"));
    boxes.Clear();
    Press(ticked);
    ASSERT_FALSE(ticked->isChecked());
    EXPECT_TRUE(sheet->SetActivePage(1)) << "unticked, the time does not count";
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_FALSE(sequence().IsDisplayAveraging());
    EXPECT_EQ(sequence().GetDisplayAveragingTime(), 90);
}

// Units... while the Sampling page is shown: the page shows the air pressure and the tube length
// in the units chosen, with their names, and takes the pressure back within its limits in that
// unit; the display average shows all of "00:10".
TEST_F(OfflineSheetTest, SamplingPageShowsTheUnitsChosenInUnits) {
    sequence().SetSequenceAirPressure(101.3f);
    sequence().SetSequenceTubeLength(2.5f);
    sequence().SetDisplayAveragingTime(10);
    ShowSheet();
    PropertyPage* sampling = Activate(0);
    auto* average = sampling->Item<QLineEdit>(CSamplingPage::DisplayAverageEdit);
    EXPECT_EQ(average->text(), QStringLiteral("00:10"));
    // However narrow the sheet (a monitor whose filters are unknown gives narrow pages), the whole
    // text fits.
    sheet->resize(sheet->minimumSizeHint());
    QApplication::processEvents();
    const int frameAndMargins = 8;
    EXPECT_GE(average->width() - frameAndMargins, average->fontMetrics().horizontalAdvance(average->text()));

    ChooseUnits({1027, 1036}); // mBar, ft
    EXPECT_EQ(sampling->Item<QLineEdit>(CSamplingPage::AirPressureEdit)->text(), QStringLiteral("1013.00"));
    EXPECT_EQ(sampling->Item<QLabel>(-1)->text(), QStringLiteral("mBar"));
    EXPECT_EQ(sampling->Item<QLineEdit>(CSamplingPage::TubeLengthEdit)->text(), QStringLiteral("8.20"));
    EXPECT_EQ(sampling->Item<QLabel>(CSamplingPage::LengthUnitText)->text(), QStringLiteral("ft"));

    EXPECT_TRUE(sheet->SetActivePage(1)) << "1013 mBar lies within the limits";
    EXPECT_TRUE(sink->shown.empty());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_NEAR(sequence().GetSequenceAirPressure(), 1013.0f, 0.01f);
    system().SetPressureUnit(PressureUnit::KiloPascal);
    EXPECT_NEAR(sequence().GetSequenceAirPressure(), 101.3f, 0.001f);
}

// The Alarms page offers one maximum limit per gas filter: only gas filters, the limit kinds and
// actions hidden, no empty band above the list, and two alarms on one filter refused.
TEST_F(OfflineSheetTest, AlarmsPageTakesOneAlarmPerGasFilter) {
    ShowSheet();
    PropertyPage* alarms = Activate(2);
    auto* gas = dynamic_cast<CDataComboBox*>(alarms->Item(CAlarmsPage::GasCombo));
    ASSERT_GE(gas->count(), 2);
    for (int i = 0; i < gas->count(); ++i) {
        EXPECT_LT(gas->itemData(i).toInt(), GasFilterCount) << "no water filter";
    }
    EXPECT_EQ(alarms->Item<QLineEdit>(CAlarmsPage::LimitEdit)->text(), QStringLiteral("0"));
    for (const int hidden : {1018, 1019, 1137, 1023, 1024, 1152, 1025, 1004, 1001, 1002, 1003, 1153}) {
        EXPECT_FALSE(alarms->Item(hidden)->isVisible()) << hidden;
    }
    EXPECT_TRUE(alarms->Item<QCheckBox>(CAlarmsPage::PcSoundCheck)->isChecked());
    const int buttonsBottom = alarms->Item(CAlarmsPage::AddButton)->geometry().bottom();
    const int labelTop = alarms->Item(1154)->geometry().top();
    EXPECT_LT(labelTop - buttonsBottom, 20) << "no empty band between the buttons and the list";

    AddAlarm(alarms, 0, "10");
    AddAlarm(alarms, 1, "20");
    AddAlarm(alarms, 0, "30");
    ASSERT_EQ(AlarmList(alarms).count(), 3);
    EXPECT_FALSE(sheet->SetActivePage(3));
    EXPECT_EQ(sink->Ids(), std::vector<int>{COfflineAlarmsPage::OneAlarmPerFilterTextId});
    EXPECT_EQ(sheet->ActiveIndex(), 2);
    EXPECT_TRUE(sequence().Alarms().empty()) << "the settings keep their alarms";

    AlarmList(alarms).setCurrentRow(2);
    Press(alarms->Item(CAlarmsPage::RemoveButton));
    EXPECT_TRUE(sheet->SetActivePage(3));
    ASSERT_EQ(sequence().Alarms().size(), 2u);
    EXPECT_EQ(sequence().Alarms()[0].GetAlarmFilter(), gas->itemData(0).toInt());
    EXPECT_EQ(sequence().Alarms()[1].GetAlarmFilter(), gas->itemData(1).toInt());
}

// Opened with no alarm, the page shows the first gas filter in its gas combo, and Add New takes
// that gas as it stands; also when the sheet was built before the monitor's filters were known,
// as the program builds it before its Up/Download page loads the stored filter information.
TEST_F(OfflineSheetTest, AlarmsPageWithoutAlarmsShowsTheFirstGas) {
    const MonitorSetup known = connection->GetMonitor().GetSetup();
    MonitorSetup unknown = known;
    for (FilterChannel& channel : unknown.channels) {
        channel.uaNumber = FixedString<5>("____");
    }
    connection->GetMonitor().SetSetup(unknown);
    ShowSheet();
    connection->GetMonitor().SetSetup(known);
    PropertyPage* alarms = Activate(2);
    auto* gas = dynamic_cast<CDataComboBox*>(alarms->Item(CAlarmsPage::GasCombo));
    ASSERT_GE(gas->count(), 1);
    const int firstFilter = gas->itemData(0).toInt();
    EXPECT_EQ(gas->currentIndex(), 0);
    EXPECT_EQ(gas->currentText().toStdString(), sequence().GetFilterGasName(firstFilter));
    EXPECT_FALSE(gas->currentText().isEmpty());

    Type(alarms->Item(CAlarmsPage::LimitEdit), QStringLiteral("25"));
    Press(alarms->Item(CAlarmsPage::AddButton));
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(sink->shown.empty());
    ASSERT_EQ(AlarmList(alarms).count(), 1);
    EXPECT_EQ(AlarmList(alarms).Alarms().front().GetAlarmFilter(), firstFilter);
}

// An alarm of the sequence on the water filter (an online sequence may hold one) cannot go to
// the monitor: the page refuses to save it.
TEST_F(OfflineSheetTest, AlarmOnNoGasFilterIsRefused) {
    AlarmDefinition water;
    water.SetAlarmFilter(WaterFilterIndex);
    water.SetAlarmLimit(100.0f);
    sequence().Alarms() = {water};
    ShowSheet();
    Activate(2);
    EXPECT_FALSE(sheet->SetActivePage(3));
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_NE(sink->shown[0].text.find("gas filter"), std::string::npos) << sink->shown[0].text;
}

// With no gas filter installed the gas combo is empty and no alarm can be added.
TEST_F(OfflineSheetTest, WithoutGasFiltersNoAlarmCanBeAdded) {
    ShowSheet();
    // The monitor's optical filters are all gone.
    MonitorSetup setup = connection->GetMonitor().GetSetup();
    for (FilterChannel& channel : setup.channels) {
        channel.uaNumber = FixedString<5>("____");
    }
    connection->GetMonitor().SetSetup(setup);
    PropertyPage* alarms = Activate(2);
    EXPECT_EQ(dynamic_cast<CDataComboBox*>(alarms->Item(CAlarmsPage::GasCombo))->count(), 0);
    Type(alarms->Item(CAlarmsPage::LimitEdit), QStringLiteral("5"));
    alarms->Item<QPushButton>(CAlarmsPage::AddButton)->click();
    EXPECT_EQ(AlarmList(alarms).count(), 0);
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_NE(sink->shown[0].text.find("gas filter"), std::string::npos) << sink->shown[0].text;
}

} // namespace
