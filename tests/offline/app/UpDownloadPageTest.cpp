#include "AlarmListBox.h"
#include "DataComboBox.h"
#include "NewTaskDlg.h"
#include "OfflineSheetFixture.h"
#include "ProtocolFixture.h" // LocalTime
#include "SimOfflineCommands.h"
#include "StandardCommands.h"
#include "TaskRecordsets.h"
#include "UnitsConversion.h"

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <cstdio>
#include <cstdlib>

namespace {

struct StoredMeas {
    std::int32_t number;
    std::time_t time;
    float value;
};

// The Up/Download page driven as a user would: the settings edited in the pages downloaded, the
// monitor measuring on its own with them, its logged records uploaded into a new task and later
// into that task again.
class UpDownloadPageTest : public OfflineSheetFixture {
protected:
    // The gas filter the alarm is set on and the monitor measures.
    int GasFilter() const { return filter; }

    static std::vector<StoredMeas> StoredMeasurements(int filter) {
        CORecMeas meas;
        meas.m_strSort = "[MeasNo]";
        meas.Open();
        std::vector<StoredMeas> rows;
        for (; !meas.IsEOF(); meas.MoveNext()) {
            rows.push_back(
                {meas.m_MeasNo, meas.m_MeasTime, meas.m_FilterValues[static_cast<std::size_t>(filter)]});
        }
        return rows;
    }

    static std::vector<std::pair<int, std::time_t>> StoredEvents(int type) {
        CORecEvent events;
        events.m_strSort = "[EventTime]";
        events.m_strFilter = "[EventType] = " + std::to_string(type);
        events.Open();
        std::vector<std::pair<int, std::time_t>> result;
        for (; !events.IsEOF(); events.MoveNext()) {
            result.emplace_back(events.m_EventType, events.m_EventTime);
        }
        return result;
    }

    // The monitor measures on its own with the settings it was given.
    SimLoggingMemory MeasureAlone(std::time_t start, int count) {
        return monitor.WithState([&](MonitorState& state) {
            ::MeasureAlone(state, start, count);
            return state.logging;
        });
    }

    QListWidget* TaskList() const { return page->Item<QListWidget>(CUpDownloadPage::TaskList); }

    void UploadToNewTask(const QString& description) {
        Press(page->Item(CUpDownloadPage::NewTaskRadio));
        AnswerNextModal([description](QWidget* dialog) {
            auto* newTask = dynamic_cast<CNewTaskDlg*>(dialog);
            ASSERT_NE(newTask, nullptr);
            Type(newTask->Item(CNewTaskDlg::DescriptionEdit), description);
            Press(newTask->Item(DialogResult::Ok));
        });
        Press(page->Item(CUpDownloadPage::UploadButton));
    }

    int filter = -1;
};

TEST_F(UpDownloadPageTest, DownloadedSettingsComeBackAsTheLoggedSequence) {
    // A task of this monitor and one of another.
    system().CreateTaskDatabase("Earlier week", MonitorSerial);
    system().CreateTaskDatabase("Other monitor", "T0009999");
    sequence().SetFilterActive(WaterFilterIndex, true);

    ShowSheet();
    ASSERT_EQ(sheet->ActiveIndex(), COfflineSequenceSheet::UpDownloadPageIndex) << "opens on Up/Download";
    EXPECT_EQ(exits, 0);
    EXPECT_FALSE(connection->IsConnected()) << "connected only while the page works";
    ASSERT_EQ(TaskList()->count(), 1) << "only the tasks of this monitor";
    EXPECT_EQ(TaskList()->item(0)->text(), QStringLiteral("Earlier week"));
    EXPECT_EQ(TaskList()->item(0)->data(CUpDownloadPage::SerialRole).toString(),
              QLatin1String(MonitorSerial));

    // Sampling: a new air pressure, written when the page is left.
    ASSERT_TRUE(sheet->SetActivePage(0));
    Type(sheet->Page(0)->Item(CSamplingPage::AirPressureEdit), QStringLiteral("99.5"));

    // Alarms: the first gas filter offered, with a limit of 25 mg/m³ given in ppm.
    ASSERT_TRUE(sheet->SetActivePage(2));
    PropertyPage* alarms = sheet->Page(2);
    auto* gas = dynamic_cast<CDataComboBox*>(alarms->Item(CAlarmsPage::GasCombo));
    ASSERT_GT(gas->count(), 0);
    filter = gas->GetSelData();
    ASSERT_LT(filter, GasFilterCount);
    sequence().SetFilterActive(filter, true);
    const float molecularWeight = sequence().GetFilterMolWeight(filter);
    const float limitPpm = ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppm, 25.0f, molecularWeight,
                                                20.0f, StandardAirPressure);
    Type(alarms->Item(CAlarmsPage::LimitEdit), QString::number(double(limitPpm), 'f', 2));
    Press(alarms->Item(CAlarmsPage::AddButton));
    ASSERT_EQ(dynamic_cast<CAlarmListBox&>(*alarms->Item(CAlarmsPage::AlarmList)).count(), 1);

    ASSERT_TRUE(sheet->SetActivePage(3));
    EXPECT_FLOAT_EQ(sequence().GetSequenceAirPressure(), 99.5f) << "the left pages wrote the settings";
    ASSERT_EQ(sequence().Alarms().size(), 1u);

    Press(page->Item(CUpDownloadPage::DownloadButton));
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Download finished: the gas monitor has the sequence "
                                                      "settings."});
    ASSERT_EQ(sink->shown.size(), 1u);
    EXPECT_EQ(sink->shown[0].icon, MessageIcon::Information);
    EXPECT_FALSE(connection->IsConnected());
    const std::string name = std::string("F_") + static_cast<char>('A' + filter);
    ASSERT_TRUE(WaitFor([&] {
        return monitor.WithState([&](MonitorState& state) {
            const std::string bank = state.settings.count("B," + name) ? state.settings["B," + name] : "1";
            return state.parameters.count(name + "," + bank + ",A_L") != 0 &&
                   state.settings.count("US_F,F_W");
        });
    }));
    monitor.WithState([&](MonitorState& state) {
        EXPECT_EQ(state.settings["A_P"], "99.5");
        EXPECT_EQ(state.settings["US_F," + name], "Y");
        EXPECT_EQ(state.settings["US_F,F_W"], "Y");
        const std::string bank = state.settings.count("B," + name) ? state.settings["B," + name] : "1";
        EXPECT_NEAR(std::stof(state.parameters[name + "," + bank + ",A_L"]), 25.0f, 0.51f) << "in mg/m³";
    });

    // The monitor measures alone across midnight; the upload makes a new task of it.
    const std::time_t firstStart = LocalTime(2026, 3, 1, 23, 50);
    const SimLoggingMemory first = MeasureAlone(firstStart, 20);
    sink->shown.clear();
    UploadToNewTask(QStringLiteral("Night by the river"));
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"Upload finished: all 20 logged measurements of the gas "
                                       "monitor are stored in the task."});
    ASSERT_EQ(TaskList()->count(), 2) << "the new task is listed";
    EXPECT_FALSE(connection->IsConnected());

    const auto expectUploaded = [&](const SimLoggingMemory& logged, std::int32_t firstNumber) {
        const std::vector<StoredMeas> rows = StoredMeasurements(filter);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(firstNumber - 1) + logged.records.size());
        for (std::size_t i = 0; i < logged.records.size(); ++i) {
            SCOPED_TRACE(i);
            const StoredMeas& row = rows[static_cast<std::size_t>(firstNumber - 1) + i];
            EXPECT_EQ(row.number, firstNumber + static_cast<std::int32_t>(i));
            EXPECT_EQ(row.time, logged.records[i].time);
            const float mg = *logged.records[i].filters[static_cast<std::size_t>(filter)].value;
            EXPECT_NEAR(row.value,
                        ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppm, mg, molecularWeight,
                                             20.0f, StandardAirPressure),
                        1e-3f * row.value + 1e-3f);
        }
    };
    const auto alarmTimes = [&](const SimLoggingMemory& logged) {
        std::vector<std::pair<int, std::time_t>> times;
        for (const SimLoggedRecord& record : logged.records) {
            if (record.filters[static_cast<std::size_t>(filter)].alarm) {
                times.emplace_back(EventAlarm, record.time);
            }
        }
        return times;
    };
    expectUploaded(first, 1);
    const std::vector<std::pair<int, std::time_t>> firstAlarms = alarmTimes(first);
    EXPECT_FALSE(firstAlarms.empty()) << "the monitor raised its alarm above the downloaded limit";
    EXPECT_EQ(StoredEvents(EventAlarm), firstAlarms);
    EXPECT_EQ(StoredEvents(EventSequenceStarted).size(), 1u);
    EXPECT_EQ(StoredEvents(EventSequenceStopped).size(), 1u);

    // Two days later it measured again: into the same task, numbered on.
    const SimLoggingMemory second = MeasureAlone(LocalTime(2026, 3, 3, 9, 0), 5);
    Press(page->Item(CUpDownloadPage::ExistingTaskRadio));
    const QList<QListWidgetItem*> found =
        TaskList()->findItems(QStringLiteral("Night by the river"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    TaskList()->setCurrentItem(found.front());
    sink->shown.clear();
    Press(page->Item(CUpDownloadPage::UploadButton));
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Upload finished: all 5 logged measurements of the gas "
                                                      "monitor are stored in the task."});
    expectUploaded(second, 21);
    EXPECT_EQ(StoredEvents(EventSequenceStarted).size(), 2u);

    // Close ends the sheet and writes none of the edited settings anywhere.
    Press(sheet->Item(DialogResult::Ok));
    EXPECT_FALSE(sheet->isVisible());
    EXPECT_EQ(sheet->result(), DialogResult::Ok);
    system().CreateDataSource({}, MeasPrototypeDataSource);
    SequenceSettings prototype;
    prototype.SetConnectMode(CORecSequence::PrototypeMode);
    prototype.Open(CRecordset::dynaset);
    EXPECT_FLOAT_EQ(prototype.GetSequenceAirPressure(), 101.3f);
    EXPECT_TRUE(prototype.Alarms().empty());
    prototype.Close();
}

// Settings given in mmHg and feet go to the monitor in those units and come back from its memory
// into the task in kPa and metres; the logged values come back in ppm. Each expected value is
// computed here from what the monitor holds.
TEST_F(UpDownloadPageTest, PressureAndTubeLengthGivenInMmHgAndFeetComeBackInTheTasksUnits) {
    int gas = 0;
    while (gas < GasFilterCount && !sequence().IsFilterInstalled(gas)) {
        ++gas;
    }
    ASSERT_LT(gas, GasFilterCount);
    sequence().SetFilterActive(gas, true);
    const float molecularWeight = sequence().GetFilterMolWeight(gas);
    ShowSheet();

    ChooseUnits({1028, 1036}); // mmHg, ft
    ASSERT_TRUE(sheet->SetActivePage(0));
    Type(sheet->Page(0)->Item(CSamplingPage::AirPressureEdit), QStringLiteral("745.5"));
    Type(sheet->Page(0)->Item(CSamplingPage::TubeLengthEdit), QStringLiteral("12"));
    ASSERT_TRUE(sheet->SetActivePage(3));
    Press(page->Item(CUpDownloadPage::DownloadButton));
    ASSERT_EQ(sink->shown.size(), 1u) << sink->shown[0].text;

    float pressure = 0.0f;
    float length = 0.0f;
    float normCelsius = 0.0f;
    monitor.WithState([&](MonitorState& state) {
        EXPECT_EQ(state.settings["PR_U"], "U_MMHG");
        EXPECT_EQ(state.settings["L_U"], "U_FEET");
        EXPECT_EQ(state.settings["T_U"], "U_CE");
        pressure = std::stof(state.settings["A_P"]);
        length = std::stof(state.settings["T_L"]);
        normCelsius = std::stof(state.settings["N_T"]);
    });
    EXPECT_FLOAT_EQ(pressure, 745.5f);
    EXPECT_FLOAT_EQ(length, 12.0f);

    const SimLoggingMemory logged = MeasureAlone(LocalTime(2026, 3, 1, 9, 0), 3);
    UploadToNewTask(QStringLiteral("Hill station"));
    ASSERT_EQ(sink->shown.size(), 2u) << sink->shown.back().text;
    const std::optional<SequenceRow> row = FirstSequenceRow();
    ASSERT_TRUE(row);
    constexpr float KilopascalPerMmHg = 0.13332f;
    constexpr float MetresPerFoot = 0.3048f;
    EXPECT_NEAR(row->airPressure, pressure * KilopascalPerMmHg, 1e-3f) << "kPa";
    EXPECT_NEAR(row->tubeLength, length * MetresPerFoot, 1e-4f) << "m";

    // mg/m³ as logged (four significant digits), to ppm at the monitor's normalisation
    // temperature and 101.33 kPa.
    char loggedText[32];
    std::snprintf(loggedText, sizeof loggedText, "%.3E",
                  static_cast<double>(*logged.records[0].filters[static_cast<std::size_t>(gas)].value));
    const double milligrams = std::strtod(loggedText, nullptr);
    const double milligramsPerPpm =
        molecularWeight * 101.33 * 1000.0 / ((static_cast<double>(normCelsius) + 273.15) * 8314.3);
    const std::vector<StoredMeas> rows = StoredMeasurements(gas);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_NEAR(rows[0].value, milligrams / milligramsPerPpm, 1e-4 * rows[0].value);
}

// With "Upload to existing task:" and nothing selected the upload asks for a selection; with no
// monitor answering, the Communication dialog's Cancel ends the program.
TEST_F(UpDownloadPageTest, RefusesWithoutATaskAndEndsWithoutAMonitor) {
    ShowSheet();
    Press(page->Item(CUpDownloadPage::ExistingTaskRadio));
    Press(page->Item(CUpDownloadPage::UploadButton));
    EXPECT_EQ(sink->Ids(), std::vector<int>{139});

    monitor.Stop(); // its pseudo-terminal is gone
    AnswerNextModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    Press(page->Item(CUpDownloadPage::DownloadButton));
    EXPECT_EQ(exits, 1);
}

} // namespace
