/*
 * Supplies a test program for task documents. It has a shown main frame and an application holding
 * two CMeasDocTemplate instances, which make ChildFrame windows and HintView views and link to a
 * fake measurement and a counting window layout. Tests open a document with OpenTaskDocument, act
 * through graphic, numeric or app, and read the fakes' counters, the recorded hints and the open
 * window count. TearDown marks the task closed before closing all documents, then flushes deferred
 * deletions so no frame outlives the fixture.
 */
#pragma once

#include "Application.h"
#include "ChildFrame.h"
#include "DBDoc.h"
#include "DataFixture.h"
#include "MainFrame.h"
#include "MeasDocTemplate.h"
#include "MonitorLinks.h"
#include "View.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>
#include <string>
#include <vector>

// The monitor connection as far as closing a task asks it.
class FakeMeasurement : public MeasurementControl {
public:
    bool IsSequenceUnderWay() const override { return measuring; }
    // Stopping also clears measuring, so a later check no longer sees a running measurement.
    void StopMeasurement() override {
        ++stops;
        measuring = false;
    }
    bool measuring = false;
    int stops = 0;
};

class CountingLayout : public OpenWindowsLayout {
public:
    void RestoreOpenWindows() override { ++restores; }
    std::string SaveOpenWindows() override {
        ++saves;
        return {};
    }
    int restores = 0;
    int saves = 0;
};

// A view that records the hints it was sent.
class HintView : public View {
public:
    void OnUpdate(View* sender, int hint, void* object) override {
        hints.push_back(hint);
        View::OnUpdate(sender, hint, object);
    }
    std::vector<int> hints;
};

class TaskApplication : public Application {
public:
    using CommandTarget::AddCommand;
};

// A program with a main frame and two measurement window templates on task documents, a task
// database of the system database's program folder, a measurement and a window layout.
class TaskWindowsFixture : public DataFixture {
protected:
    static constexpr int GraphicTemplate = 129;
    static constexpr int NumericTemplate = 132;

    void SetUp() override {
        DataFixture::SetUp();
        mainFrame = std::make_unique<MainFrame>();
        app.SetMainWindow(mainFrame.get());
        // The links hold the addresses of the measurement and layout members. Tests must therefore
        // reset those members by assignment, which keeps the addresses valid.
        const TaskDocumentLinks links{&measurement, &layout};
        for (const int id : {NumericTemplate, GraphicTemplate}) {
            auto made = std::make_unique<CMeasDocTemplate>(
                id, QStringLiteral("Window"), [] { return std::make_unique<ChildFrame>(); },
                [this](Document&) {
                    auto view = std::make_unique<HintView>();
                    // Every view made by either template is recorded here, in creation order.
                    views.push_back(view.get());
                    return view;
                },
                links);
            (id == GraphicTemplate ? graphic : numeric) = made.get();
            app.AddDocTemplate(std::move(made));
        }
        mainFrame->resize(640, 480);
        mainFrame->show();
    }

    void TearDown() override {
        // Marking the task closed first means the final close does not act on an open task.
        system().SetTaskOpen(false);
        app.CloseAllDocuments(true);
        mainFrame.reset();
        DeleteClosedWindows();
        DataFixture::TearDown();
    }

    static void DeleteClosedWindows() {
        // Closed frames are destroyed only once their deferred delete events are delivered;
        // OpenWindows runs this first so closed frames are not counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    // A new task document of the graphic template with one window of each template.
    CDBDoc& OpenTaskDocument() {
        auto& document = static_cast<CDBDoc&>(*graphic->CreateNewDocument());
        for (CMeasDocTemplate* kind : {graphic, numeric}) {
            ChildFrame* frame = kind->CreateNewFrame(document, mainFrame.get());
            kind->InitialUpdateFrame(frame, document, true);
        }
        return document;
    }

    std::size_t OpenWindows() {
        DeleteClosedWindows();
        return mainFrame->ChildFrames().size();
    }

    TaskApplication app;
    std::unique_ptr<MainFrame> mainFrame;
    CMeasDocTemplate* graphic = nullptr;
    CMeasDocTemplate* numeric = nullptr;
    FakeMeasurement measurement;
    CountingLayout layout;
    std::vector<HintView*> views;
};
