#include "AlarmListBox.h"
#include "ChildProgram.h"
#include "DataComboBox.h"
#include "GasPage.h"
#include "NewTaskDlg.h"
#include "OfflineSheetFixture.h"
#include "ProtocolFixture.h" // LocalTime
#include "ReleaseGate.h"
#include "SimFilterInformation.h"
#include "SimOfflineCommands.h"
#include "SmallTmpfs.h"
#include "StandardCommands.h"
#include "TableValues.h"
#include "TaskFileLock.h"
#include "TaskLeftovers.h"
#include "TaskRecordsets.h"
#include "UnitsConversion.h"
#include "UploadCancelledAtBlock.h"

#include <QApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QRadioButton>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <utility>

namespace {

struct StoredMeas {
    std::int32_t number;
    std::time_t time;
    float value;
};

// What another program finds in a task's file: the measurements of one filter, the times of the
// stop events and the sequences.
struct OutsideView {
    struct Sequence {
        std::int32_t number;
        std::int32_t startNum;
        std::int32_t stopNum;
    };
    std::vector<StoredMeas> meas;
    std::vector<std::time_t> stops;
    std::vector<Sequence> sequences;
};

// Reads the task's file with sqlite3 in a process of its own, as a user or a second program reads
// a task that the offline program has open.
OutsideView ReadFromAnotherProcess(const std::filesystem::path& file, int filter,
                                   const std::filesystem::path& scratch) {
    const std::filesystem::path report = scratch / "outside-report.txt";
    const std::string value = "[FilterValues" + std::to_string(filter + 1) + "]";
    const std::string query =
        "SELECT 'meas', [MeasNo], strftime('%s', [MeasTime], 'utc'), " + value +
        " FROM [Meas] ORDER BY [MeasNo];"
        "SELECT 'stop', strftime('%s', [EventTime], 'utc') FROM [Event] WHERE [EventType] = 6 ORDER BY "
        "[EventTime];"
        "SELECT 'sequence', [NumCount], [StartNum], [StopNum] FROM [Sequence] ORDER BY [NumCount];";
    std::filesystem::remove(report);
    const int status = RunChildProgram(TARN_SQLITE3, {file.string(), ".output " + report.string(), query}, {},
                                       scratch / "outside-errors.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    OutsideView view;
    std::ifstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        std::stringstream row(line);
        for (std::string field; std::getline(row, field, '|');) {
            fields.push_back(field);
        }
        if (fields.size() == 4 && fields[0] == "meas") {
            view.meas.push_back({std::stoi(fields[1]), static_cast<std::time_t>(std::stoll(fields[2])),
                                 std::stof(fields[3])});
        } else if (fields.size() == 2 && fields[0] == "stop") {
            view.stops.push_back(static_cast<std::time_t>(std::stoll(fields[1])));
        } else if (fields.size() == 4 && fields[0] == "sequence") {
            view.sequences.push_back({std::stoi(fields[1]), std::stoi(fields[2]), std::stoi(fields[3])});
        } else {
            ADD_FAILURE() << "unexpected line from sqlite3: " << line;
        }
    }
    return view;
}

// The program's own message boxes on the screen, each answered with OK from inside its event
// loop, as a user reads it and presses OK; onShown runs first, while the box is up.
class AnsweredScreenBoxes final : public MessageBoxSink {
public:
    int Show(const MessageBoxRequest& request) override {
        texts.push_back(request.text.toStdString());
        AnswerNextModal([this, text = texts.back()](QWidget* shown) {
            if (onShown) {
                onShown(text);
            }
            auto* box = qobject_cast<QMessageBox*>(shown);
            ASSERT_NE(box, nullptr) << text;
            box->button(QMessageBox::Ok)->click();
        });
        return screen_.Show(request);
    }

    std::vector<std::string> texts;
    std::function<void(const std::string& text)> onShown;

private:
    ScreenMessageBoxSink screen_;
};

// Runs an action once, when the hub delivers the first measurement after it was attached.
class AtFirstMeasurement final : public Observer {
public:
    explicit AtFirstMeasurement(std::function<void()> action) : action_(std::move(action)) {
        GetNotificationHub().Attach(this);
    }
    ~AtFirstMeasurement() override { GetNotificationHub().Detach(this); }
    AtFirstMeasurement(const AtFirstMeasurement&) = delete;
    AtFirstMeasurement& operator=(const AtFirstMeasurement&) = delete;

    void Update(Subject* subject) override {
        auto* hub = dynamic_cast<NotificationHub*>(subject);
        if (hub != nullptr && hub->GetState() == NotifyNewMeasurement && action_) {
            std::exchange(action_, nullptr)();
        }
    }

private:
    std::function<void()> action_;
};

// Runs the action; a modal window that opens meanwhile is closed at once. Whether one opened.
bool AskedWhile(const std::function<void()>& action) {
    bool asked = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&asked] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            asked = true;
            modal->close();
        }
    });
    watch.start(10);
    action();
    return asked;
}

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

    // Once the failure is gone, an upload of the monitor's 3 measurements to a new task goes
    // through whole and lists that task alone.
    void ExpectAWholeUploadToANewTask() {
        UploadToNewTask(QStringLiteral("Night shift"));
        EXPECT_EQ(sink->Texts(),
                  std::vector<std::string>{"Upload finished: all 3 logged measurements of the gas "
                                           "monitor are stored in the task."});
        EXPECT_EQ(RegisteredTaskCount(), 1);
        ASSERT_EQ(TaskList()->count(), 1);
        EXPECT_EQ(TaskList()->item(0)->text(), QStringLiteral("Night shift"));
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
    const int gas = MeasureTheFirstGas();
    ASSERT_LT(gas, GasFilterCount);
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

// Cancel in the middle of an upload into a new task, then Upload to existing task into the same
// task in the same run, while another program reads the task: when each final message is up,
// another process finds in the task's file exactly what the message says, and after the second
// every logged measurement with its value, the stop event at the last and the next sequence.
TEST_F(UpDownloadPageTest, EachUploadIsInTheTasksFileWhenItsFinalMessageIsUp) {
    const int gas = MeasureTheFirstGas();
    ASSERT_LT(gas, GasFilterCount);
    const float molecularWeight = sequence().GetFilterMolWeight(gas);
    Connect(60000); // the link waits as long as the monitor holds its reply
    AnsweredScreenBoxes screenBoxes;
    const ScopedMessageBoxSink onScreen(screenBoxes);
    SetMessageSink(nullptr); // the program's own path to the boxes
    ShowSheet();
    Press(page->Item(CUpDownloadPage::DownloadButton));
    ASSERT_EQ(screenBoxes.texts.size(), 1u);
    constexpr int Logged = 25;
    const SimLoggingMemory logged = MeasureAlone(LocalTime(2026, 3, 1, 22, 0), Logged);

    // Cancel is pressed while the monitor holds its reply to block 11.
    auto cancelled = std::make_shared<ReleaseGate>();
    monitor.AddCommand("O_M? 11,",
                       [cancelled](MonitorState& state, std::string_view) -> std::optional<SimReply> {
                           return AnswerTheBlockOnceCancelled(*cancelled, state, 11, 20);
                       });
    const auto taskFile = [this] {
        return system().DatabaseFile(system().GetTaskName(), MeasTaskDataSource);
    };
    std::optional<OutsideView> atMessage;
    screenBoxes.onShown = [&](const std::string& text) {
        if (text.find("logged measurements") != std::string::npos) {
            atMessage = ReadFromAnotherProcess(taskFile(), gas, folder.Path());
        }
    };
    screenBoxes.texts.clear();
    UploadToNewTask(QStringLiteral("River bank"));
    ASSERT_TRUE(atMessage);
    const std::size_t first = atMessage->meas.size();
    ASSERT_GE(first, 10u);
    ASSERT_LT(first, static_cast<std::size_t>(Logged));
    // A Cancel is no communication error: the count is all that is said.
    ASSERT_EQ(screenBoxes.texts.size(), 1u) << ::testing::PrintToString(screenBoxes.texts);
    EXPECT_EQ(screenBoxes.texts.back().rfind(std::to_string(first) + " of 25 logged measurements stored.", 0),
              0u)
        << screenBoxes.texts.back();
    EXPECT_TRUE(atMessage->stops.empty());

    // The same sequence into the same task; another program reads the task meanwhile.
    Press(page->Item(CUpDownloadPage::ExistingTaskRadio));
    const QList<QListWidgetItem*> found =
        TaskList()->findItems(QStringLiteral("River bank"), Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1);
    TaskList()->setCurrentItem(found.front());
    std::optional<OutsideView> whileUploading;
    const AtFirstMeasurement reader(
        [&] { whileUploading = ReadFromAnotherProcess(taskFile(), gas, folder.Path()); });
    atMessage.reset();
    screenBoxes.texts.clear();
    Press(page->Item(CUpDownloadPage::UploadButton));
    EXPECT_EQ(screenBoxes.texts,
              std::vector<std::string>{"Upload finished: all 25 logged measurements of the gas "
                                       "monitor are stored in the task."});
    ASSERT_TRUE(whileUploading);
    EXPECT_EQ(whileUploading->meas.size(), first) << "the stored ones, not the upload under way";
    ASSERT_TRUE(atMessage);
    ASSERT_EQ(atMessage->meas.size(), static_cast<std::size_t>(Logged));
    for (std::size_t i = 0; i < logged.records.size(); ++i) {
        SCOPED_TRACE(i);
        const StoredMeas& row = atMessage->meas[i];
        EXPECT_EQ(row.number, static_cast<std::int32_t>(i + 1));
        EXPECT_EQ(row.time, logged.records[i].time);
        const float mg = *logged.records[i].filters[static_cast<std::size_t>(gas)].value;
        EXPECT_NEAR(row.value,
                    ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppm, mg, molecularWeight, 20.0f,
                                         StandardAirPressure),
                    1e-3f * row.value + 1e-3f);
    }
    EXPECT_EQ(atMessage->stops, std::vector<std::time_t>{logged.records.back().time});
    ASSERT_EQ(atMessage->sequences.size(), 2u);
    EXPECT_EQ(atMessage->sequences[0].startNum, 1);
    EXPECT_EQ(atMessage->sequences[0].stopNum, Logged);
    EXPECT_EQ(atMessage->sequences[1].number, 2);
}

// While Steward holds a task to delete or replace it, an upload into that existing task refuses it
// and says why; nothing is written into it.
TEST_F(UpDownloadPageTest, AnExistingTaskThatStewardHoldsIsNeitherOpenedNorWritten) {
    const std::string name = system().CreateTaskDatabase("Held by Steward", MonitorSerial);
    MeasureAlone(LocalTime(2026, 3, 3, 9, 0), 5);
    const TableValues before = ReadAllTables(name);
    TaskFileLock steward(system().DatabaseFile(name, MeasTaskDataSource), TaskFileLock::Mode::Exclusive);
    ASSERT_TRUE(steward.Held());
    ShowSheet();

    Press(page->Item(CUpDownloadPage::ExistingTaskRadio));
    ASSERT_EQ(TaskList()->count(), 1);
    TaskList()->setCurrentRow(0);
    Press(page->Item(CUpDownloadPage::UploadButton));

    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"Unable to open measurement task \"Held by Steward\" (" + name +
                                       "): Steward is deleting or replacing it."});
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(ReadAllTables(name), before);
}

// While another program measures into a task, an upload into that existing task refuses it and
// names it; nothing is written into it. Once that program has let the task go, the upload goes in,
// and while it does no other program may open the task to measure or upload into it; afterwards
// one may.
TEST_F(UpDownloadPageTest, AnUploadAndAnotherProgramNeverWriteTheTaskAtOnce) {
    const std::string name = system().CreateTaskDatabase("Measured by online", MonitorSerial);
    MeasureAlone(LocalTime(2026, 3, 3, 9, 0), 5);
    const TableValues before = ReadAllTables(name);
    // The other program's locks, taken in this process through an opening of the file of its own.
    TaskFileLock online(system().DatabaseFile(name, MeasTaskDataSource), TaskFileLock::Mode::Shared);
    ASSERT_TRUE(online.LockForWriting());
    ShowSheet();
    Press(page->Item(CUpDownloadPage::ExistingTaskRadio));
    ASSERT_EQ(TaskList()->count(), 1);
    TaskList()->setCurrentRow(0);

    Press(page->Item(CUpDownloadPage::UploadButton));
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Unable to open task \"Measured by online\" (" + name +
                                                      ")\nAnother program measures or uploads into it"});
    EXPECT_FALSE(system().IsTaskOpen());
    EXPECT_EQ(ReadAllTables(name), before);

    online.Unlock();
    sink->shown.clear();
    std::optional<bool> otherMayWrite;
    const AtFirstMeasurement whileUploading([&] { otherMayWrite = online.LockForWriting(); });
    Press(page->Item(CUpDownloadPage::UploadButton));
    // (The task made here holds no serial number: the upload says first that it differs.)
    ASSERT_FALSE(sink->Texts().empty());
    EXPECT_EQ(sink->Texts().back(),
              "Upload finished: all 5 logged measurements of the gas monitor are stored in the task.");
    EXPECT_EQ(otherMayWrite, std::optional<bool>(false));
    EXPECT_TRUE(online.LockForWriting()) << "the upload has ended";
}

// With "Upload to existing task:" and nothing selected the upload asks for a selection; with no
// monitor answering, the Communication dialog's Cancel ends the program.
// An upload into a new task that stores nothing of the monitor's sequence (the monitor stopped
// answering as the task was confirmed) takes the new task back: neither the task list, the data
// sources nor the disk keep it, empty. The next upload makes the task with every logged measurement.
TEST_F(UpDownloadPageTest, ANewTaskThatTookNothingOfTheUploadIsNotKept) {
    MeasureAlone(LocalTime(2026, 3, 1, 9, 0), 3);
    ShowSheet();
    const auto dataSources = DataSourcesIn(folder.IniFile());
    const auto databases = [this] {
        std::vector<std::string> files = TaskFilesIn(Base() / "data");
        std::erase_if(files, [](const std::string& file) { return !file.ends_with(".db"); });
        return files;
    };
    Press(page->Item(CUpDownloadPage::NewTaskRadio));
    AnswerNextModal([this](QWidget* dialog) {
        auto* newTask = dynamic_cast<CNewTaskDlg*>(dialog);
        ASSERT_NE(newTask, nullptr);
        Type(newTask->Item(CNewTaskDlg::DescriptionEdit), QStringLiteral("Night shift"));
        monitor.WithState([](MonitorState& state) { state.poweredOff = true; });
        Press(newTask->Item(DialogResult::Ok));
    });
    Press(page->Item(CUpDownloadPage::UploadButton));
    EXPECT_FALSE(sink->shown.empty() && boxes.Shown().empty()) << "the failure was told";
    EXPECT_EQ(RegisteredTaskCount(), 0);
    EXPECT_EQ(databases(), std::vector<std::string>{});
    EXPECT_EQ(DataSourcesIn(folder.IniFile()), dataSources);
    EXPECT_EQ(TaskList()->count(), 0);

    monitor.WithState([](MonitorState& state) { state.poweredOff = false; });
    sink->shown.clear();
    ExpectAWholeUploadToANewTask();
}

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

// A program folder in which no program has read the monitor's filter information yet.
class UpDownloadPageWithoutFilterInformationTest : public UpDownloadPageTest {
protected:
    bool FilterInformationStored() const override { return false; }
};

// Without the monitor's stored filter information there are no molecular weights to convert
// with: Upload Sequence into a new or an existing task and Download Settings each repeat why
// (211), make no task and send the monitor nothing. Once the first New with the monitor has
// stored the information, the same upload stores the logged values converted with the gas's
// molecular weight.
TEST_F(UpDownloadPageWithoutFilterInformationTest, UploadAndDownloadWaitForTheStoredFilterInformation) {
    constexpr int Gas = 0;
    monitor.WithState([](MonitorState& state) { state.settings["US_F,F_A"] = "Y"; });
    const SimLoggingMemory logged = MeasureAlone(LocalTime(2026, 3, 1, 9, 0), 3);
    ShowSheet();
    EXPECT_EQ(sink->Ids(), std::vector<int>{211});
    sink->shown.clear();
    monitor.ClearReceived();

    for (const int target : {CUpDownloadPage::ExistingTaskRadio, CUpDownloadPage::NewTaskRadio}) {
        Press(page->Item(target));
        EXPECT_FALSE(AskedWhile([this] { Press(page->Item(CUpDownloadPage::UploadButton)); })) << target;
    }
    EXPECT_FALSE(AskedWhile([this] { Press(page->Item(CUpDownloadPage::DownloadButton)); }));
    EXPECT_EQ(sink->Ids(), (std::vector<int>{211, 211, 211}));
    EXPECT_EQ(monitor.ReceivedLines(), std::vector<std::string>{});
    EXPECT_TRUE(system().ReadTaskList(MonitorSerial, true).empty());
    EXPECT_EQ(TaskList()->count(), 0);

    StoreFilterInformation(MonitorSerial);
    UploadToNewTask(QStringLiteral("After the filters"));
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Upload finished: all 3 logged measurements of the gas "
                                                      "monitor are stored in the task."});
    const std::vector<StoredMeas> rows = StoredMeasurements(Gas);
    ASSERT_EQ(rows.size(), logged.records.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const float mg = *logged.records[i].filters[Gas].value;
        const float ppm = ConvertConcentration(GasUnit::MilligramPerM3, GasUnit::Ppm, mg,
                                               SimMolecularWeight(Gas), 20.0f, StandardAirPressure);
        EXPECT_NEAR(rows[i].value, ppm, 1e-3f * ppm) << i;
    }
}

// Without the stored filter information, "Reload Filter Info" on the Gas page reads the monitor's
// and stores it, says so, and the page shows the gas of each installed filter's bank: Upload
// Sequence then stores the logged records.
TEST_F(UpDownloadPageWithoutFilterInformationTest, ReloadFilterInfoOnTheGasPageLetsTheUploadGoOn) {
    monitor.WithState([](MonitorState& state) { state.settings["US_F,F_A"] = "Y"; });
    const SimLoggingMemory logged = MeasureAlone(LocalTime(2026, 3, 1, 9, 0), 3);
    ShowSheet();
    EXPECT_EQ(sink->Ids(), std::vector<int>{211});
    sink->shown.clear();

    ASSERT_TRUE(sheet->SetActivePage(1));
    PropertyPage* gas = sheet->Page(1);
    Press(gas->Item(CGasPage::ReloadButton));
    EXPECT_EQ(sink->Texts(),
              std::vector<std::string>{"The filter information was read from the gas monitor and stored."});
    sink->shown.clear();
    // Filters A to D hold optical filters (E none), each with its gas in every bank.
    for (int filter = 0; filter < 4; ++filter) {
        SCOPED_TRACE(filter);
        auto* combo = dynamic_cast<CDataComboBox*>(gas->Item(CGasPage::GasComboIds[filter]));
        ASSERT_NE(combo, nullptr);
        EXPECT_TRUE(combo->isVisible());
        EXPECT_EQ(combo->currentText().toStdString(), SimGasName(filter));
        EXPECT_EQ(combo->GetSelData(), sequence().GetActiveBank(filter));
        EXPECT_TRUE(gas->Item(CGasPage::SitComboIds[filter])->isEnabled());
    }
    ASSERT_TRUE(sheet->SetActivePage(COfflineSequenceSheet::UpDownloadPageIndex));
    UploadToNewTask(QStringLiteral("After the reload"));
    EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Upload finished: all 3 logged measurements of the gas "
                                                      "monitor are stored in the task."});
    EXPECT_EQ(StoredMeasurements(0).size(), logged.records.size());
}

// The program folder on a tmpfs that holds few files, which the test takes and gives back (needs
// the right to mount; skipped without it).
class UpDownloadPageOnSmallDiskTest : public UpDownloadPageTest {
protected:
    void PrepareProgramFolder() override {
        disk_ = std::make_unique<SmallTmpfs>(folder.Path() / "disk", "size=8m,nr_inodes=64");
        if (!disk_->Mounted()) {
            return;
        }
        std::filesystem::copy(Base(), Program(), std::filesystem::copy_options::recursive);
        system().SetBaseDirectory(Program());
    }

    void TearDown() override {
        UpDownloadPageTest::TearDown();
        disk_.reset();
    }

    std::filesystem::path Program() const { return disk_->Path() / "program"; }

    std::vector<std::string> TaskFiles() const { return TaskFilesIn(Program() / "data"); }

    std::unique_ptr<SmallTmpfs> disk_;
};

// A new task that the full disk leaves unusable (no room for its database, or for its log, or for
// its index beside the log) is not kept: the upload says once that it could not create the task
// and why, and neither the task list, the data sources nor the disk hold anything of it. With room again the
// upload makes the task and lists it.
TEST_F(UpDownloadPageOnSmallDiskTest, ATaskThatCannotBeMadeWholeLeavesNothing) {
    if (!disk_->Mounted()) {
        GTEST_SKIP() << "no small file system can be mounted here";
    }
    MeasureAlone(LocalTime(2026, 3, 1, 9, 0), 3);
    ShowSheet();
    const auto dataSources = DataSourcesIn(folder.IniFile());
    for (const int room : {0, 1, 2}) {
        SCOPED_TRACE(room);
        disk_->LeaveRoomForFiles(room);
        sink->shown.clear();
        UploadToNewTask(QStringLiteral("Night shift %1").arg(room));
        EXPECT_EQ(sink->Ids(), std::vector<int>{138}) << ::testing::PrintToString(sink->Texts());
        // The system's reason, once: the copy of the prototype, or the log or index beside it.
        const std::string reason =
            room == 0 ? "Unable to copy file: No space left on device"
                      : (Program() / "data" / "NIGHTASH.db").string() + ": No space left on device";
        EXPECT_EQ(sink->Texts(), std::vector<std::string>{"Unable to create document\n\n" + reason});
        EXPECT_EQ(DataSourcesIn(folder.IniFile()), dataSources);
        EXPECT_EQ(RegisteredTaskCount(), 0);
        EXPECT_EQ(TaskFiles(), std::vector<std::string>{});
        EXPECT_EQ(TaskList()->count(), 0);
    }

    disk_->GiveRoomBack();
    sink->shown.clear();
    ExpectAWholeUploadToANewTask();
}

} // namespace
