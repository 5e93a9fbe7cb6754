#pragma once

#include "CGraphView.h"
#include "ChildFrame.h"
#include "CurrentSequence.h"
#include "CursorSource.h"
#include "DbTime.h"
#include "DocTemplate.h"
#include "MainFrame.h"
#include "MenuBarUser.h"
#include "MessageBoxSink.h"
#include "MessageSink.h"
#include "PresentationApp.h"
#include "PresentationCommands.h"
#include "PresentationParts.h"
#include "PresentationResources.h"
#include "SequenceSettings.h"
#include "SplashWindow.h"
#include "StringTable.h"
#include "SystemDatabase.h"
#include "TaskRecordsets.h"
#include "TempOdbcFolder.h"
#include "TextTable.h"
#include "WindowLayoutStore.h"
#include "WindowProgramForm.h"
#include "WindowPropertiesSheet.h"
#include "WindowRangeForm.h"
#include "WindowValueForm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QPushButton>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Answers the next modal dialog or sheet that opens: records its caption, lets the test act on it
// and closes it (accept or reject). A dialog that stays open after its OK (it refused what it
// holds) is cancelled, and that is noted.
class ModalAnswer {
public:
    using Action = std::function<void(QWidget& dialog)>;

    // Answers the modal dialogs that `takes` (every one without it).
    explicit ModalAnswer(std::function<bool(const QDialog&)> takes = {}) : takes_(std::move(takes)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Poll(); });
    }

    void Expect(bool accept, Action action = {}) {
        accept_ = accept;
        action_ = std::move(action);
        timer_.start();
    }
    void Stop() { timer_.stop(); }
    const std::vector<QString>& Captions() const { return captions_; }
    // How many dialogs stayed open after their OK.
    int Refused() const { return refused_; }

private:
    void Poll() {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr || (takes_ && !takes_(*dialog))) {
            return;
        }
        timer_.stop();
        captions_.push_back(dialog->windowTitle());
        if (action_) {
            action_(*dialog);
        }
        if (accept_) {
            // The dialog's own OK, so that it takes its data first.
            for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
                if (button->text().remove(u'&') == QStringLiteral("OK")) {
                    button->click();
                    if (dialog->isVisible()) {
                        ++refused_;
                        dialog->reject();
                    }
                    return;
                }
            }
            dialog->accept();
        } else {
            dialog->reject();
        }
    }

    std::function<bool(const QDialog&)> takes_;
    QTimer timer_;
    bool accept_ = false;
    Action action_;
    std::vector<QString> captions_;
    int refused_ = 0;
};

// The presentation application in a fresh program folder (copied from the build), with its data
// sources in a temporary folder, the program's string table and forms, a message sink that records
// and answers, and the Open dialog answered by the test. Tasks are made as the online program's
// New makes them, then measured: numbers 1 to n one minute apart, filter A locked as "Methane".
class PresentationAppFixture : public ::testing::Test {
protected:
    static constexpr const char* Start = "2024-05-01 10:00:00";

    void SetUp() override {
        const auto built = TempOdbcFolder::BuiltProgramFolder();
        std::filesystem::create_directories(Base());
        for (const char* folder : {"prototyp", "data"}) {
            std::filesystem::copy(built / folder, Base() / folder, std::filesystem::copy_options::recursive);
        }
        system().SetBaseDirectory(Base());
        system().SetTaskName({});
        system().SetTaskOpen(false);
        InstallProgramStrings(&PresentationStrings());
        SetMessageSink(nullptr);
        SetStringTable(nullptr);
        CSplashWindow::EnableSplashScreen(false);
        InstallPresentationForms([this](QWidget*) { return exportPath; });
    }

    void TearDown() override {
        app.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CSplashWindow::HideSplashScreen();
        GetCurrentSequence().Settings().CloseTaskSequence();
        system().CloseSystemDatabase();
        system().SetTaskOpen(false);
        system().SetTaskName({});
        InstallWindowProgramForm({});
        InstallWindowValueForm(nullptr);
        InstallWindowRangeForm(nullptr);
        SequenceSettings::SetStoredFiltersOnly(false);
        GetWindowLayoutStore().SetTypeCommands(WindowLayoutStore::OnlineTypeCommands);
        CursorSourceInstance().SetCursorSource(nullptr);
        CursorSourceInstance().SetCursorWindowOpen(false);
    }

    // The program's parts with the Open dialog answered by chosenTask.
    CPresentationApp& StartApp() {
        PresentationParts parts = PresentationProgramParts();
        parts.dialogs.openTask = [this] {
            ++openDialogs;
            return chosenTask;
        };
        app = std::make_unique<CPresentationApp>(std::move(parts));
        EXPECT_TRUE(app->InitInstance());
        return *app;
    }

    // A task as the online program's New stores it; measured: count measurements with their
    // sequence start and stop events and the sequence's range, and the next sequence prepared.
    // The measurements are one minute apart from Start unless given another first time and spacing.
    TaskListEntry MakeTask(const std::string& description, int count, std::time_t firstTime = TimeOf(1),
                           int spacing = 60) {
        const auto timeOf = [&](int number) {
            return firstTime + static_cast<std::time_t>(spacing) * (number - 1);
        };
        const std::string name = system().CreateTaskDatabase(description, "SN-0815");
        SequenceSettings& sequence = GetCurrentSequence().Settings();
        sequence.LoadTaskSequence();
        sequence.SetTaskSerialNum("SN-0815");
        if (count > 0) {
            sequence.SetActiveBank(0, 0);
            sequence.SetFilterActive(0, true);
            sequence.LockFilter(0, true);
            sequence.SetFilterGasName(0, "Methane");
            sequence.SetFilterMolWeight(0, 16.0f);
            sequence.SetFirstMeasNo(1);
            sequence.SetLastMeasNo(count);
            sequence.SetFirstMeasTime(timeOf(1));
            sequence.SetLastMeasTime(timeOf(count));
        }
        sequence.SaveSequence();
        if (count > 0) {
            CORecMeas meas;
            meas.Open(CRecordset::dynaset);
            for (int number = 1; number <= count; ++number) {
                meas.AddNew();
                meas.m_MeasTime = timeOf(number);
                meas.m_MeasNo = number;
                meas.m_FilterValues.fill(NoValue);
                meas.m_FilterValues[0] = static_cast<float>(10 * number);
                meas.Update();
            }
            meas.Close();
            CORecEvent events;
            events.WriteEventText(timeOf(1), "Measurement task started", 5, 0.0f);
            events.WriteEventText(timeOf(count), "Measurement task stopped", 6, 0.0f);
        }
        sequence.CloseTaskSequence();
        system().CloseTaskConnection();
        system().SetTaskName({});
        return {description, name, "SN-0815"};
    }

    static std::time_t TimeOf(int number) { return ParseDbTime(Start) + 60 * (number - 1); }

    // Opens the task through File > Open (picked from the menu bar) and lets the posted work (the
    // first drawing of new windows and the sheets it asks for) run; sheets that open are
    // cancelled unless accepted.
    void OpenTask(const TaskListEntry& task, bool acceptSheets = false) {
        chosenTask = task;
        Pick("File", "Open...", MenuWay::Keys, acceptSheets);
        Settle(acceptSheets);
    }

    // Picks the command from the main window's menu bar, as the user does once the start picture
    // has gone. The event loop runs on after the pick, so a sheet a new window asks for may open
    // at once: it is answered as Settle answers it.
    void Pick(const char* menu, const char* item, MenuWay way = MenuWay::Keys, bool acceptSheets = false) {
        CSplashWindow::HideSplashScreen();
        sheets.Expect(acceptSheets);
        EXPECT_TRUE(PickMenuItem(*app->GetMainFrame(), QString::fromUtf8(menu), QString::fromUtf8(item), way))
            << menu << " > " << item;
    }

    // Lets the windows draw and the posted sheets open; each sheet is answered by cancelling it
    // (or with OK).
    void Settle(bool acceptSheets = false) {
        for (int round = 0; round < 5; ++round) {
            sheets.Expect(acceptSheets);
            QCoreApplication::processEvents();
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                widget->repaint();
            }
            QCoreApplication::processEvents();
        }
        sheets.Stop();
    }

    std::vector<ChildFrame*> FramesOf(int templateId) const {
        std::vector<ChildFrame*> frames;
        if (const MainFrame* main = app->GetMainFrame()) {
            for (ChildFrame* frame : main->ChildFrames()) {
                if (frame->Template() != nullptr && frame->Template()->ResourceId() == templateId) {
                    frames.push_back(frame);
                }
            }
        }
        return frames;
    }

    template <typename ViewType> ViewType* ViewOf(ChildFrame* frame) const {
        return frame != nullptr ? dynamic_cast<ViewType*>(frame->GetActiveView()) : nullptr;
    }

    static SystemDatabase& system() { return GetSystemDatabase(); }
    std::filesystem::path Base() const { return folder.Path() / "program"; }

    TempOdbcFolder folder;
    RecordingMessageBoxSink messages;
    ScopedMessageBoxSink scopedSink{messages};
    std::optional<TaskListEntry> chosenTask;
    std::optional<std::filesystem::path> exportPath;
    int openDialogs = 0;
    // The properties sheets that new windows ask for; any other dialog is left to the test.
    ModalAnswer sheets{
        [](const QDialog& dialog) { return dynamic_cast<const WindowPropertiesSheet*>(&dialog) != nullptr; }};
    std::unique_ptr<CPresentationApp> app;
};
