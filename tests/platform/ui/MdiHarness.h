/*
 * Builds one MDI program per test. Two document templates share the same factories for
 * TestDocument, TestFrame and TestView, and each new frame and view is kept in the harness
 * vectors. The views write updates and activations into the shared EventLog as strings such as
 * "view1:0" or "view2:active". A test makes a document with NewDocument, then opens windows on it
 * with OpenWindow, which creates a frame and runs its initial update. The destructor closes every
 * document, destroys the main frame and then delivers deferred deletes, so closed windows are gone
 * before the next test.
 */
#pragma once

// A small MDI program for the tests: an application, a main frame and one window template whose
// documents, frames and views expose their command tables and record what happens to them.

#include "Application.h"
#include "ChildFrame.h"
#include "DocTemplate.h"
#include "Document.h"
#include "MainFrame.h"
#include "View.h"

#include <QCoreApplication>
#include <QEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using EventLog = std::vector<std::string>;

class TestDocument : public Document {
public:
    using CommandTarget::AddCommand;
    using CommandTarget::AddUpdateRule;

    bool CanCloseDocument() override { return !canClose || canClose(); }

    // Asked whether the document may close; none: it may.
    std::function<bool()> canClose;
};

class TestView : public View {
public:
    // Keeps a reference to the harness log, so the log must outlive the view.
    TestView(EventLog& log, std::string name) : log_(log), name_(std::move(name)) {}
    using CommandTarget::AddCommand;
    using CommandTarget::AddUpdateRule;

    void OnInitialUpdate() override {
        ++initialUpdates;
        // Counts, then passes on, so the base initial update still runs.
        View::OnInitialUpdate();
    }
    void OnUpdate(View* sender, int hint, void* object) override {
        // Logged before the base update, e.g. "view2:3" for hint 3 sent to the second view made.
        log_.push_back(name_ + ":" + std::to_string(hint));
        View::OnUpdate(sender, hint, object);
    }
    void OnActivateView(bool activate) override {
        // Logs and returns without calling the base handler.
        log_.push_back(name_ + (activate ? ":active" : ":inactive"));
    }

    int initialUpdates = 0;

private:
    EventLog& log_;
    std::string name_;
};

class TestFrame : public ChildFrame {
public:
    using CommandTarget::AddCommand;
    using CommandTarget::AddUpdateRule;
};

class TestMainFrame : public MainFrame {
public:
    using CommandTarget::AddCommand;
    using CommandTarget::AddUpdateRule;

    // Returned by OnClose; set it false to make the main frame refuse to close.
    bool allowClose = true;

protected:
    bool OnClose() override { return allowClose; }
};

class TestApplication : public Application {
public:
    using CommandTarget::AddCommand;
    using CommandTarget::AddUpdateRule;
};

inline void DeleteClosedWindows() {
    // DeferredDelete events are sent explicitly, since processEvents does not deliver them, and
    // then the other pending events run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

struct MdiHarness {
    static constexpr int GraphicTemplate = 129;
    static constexpr int NumericTemplate = 132;

    MdiHarness() {
        mainFrame = std::make_unique<TestMainFrame>();
        app.SetMainWindow(mainFrame.get());
        auto makeView = [this](Document&) {
            // Views are numbered from 1 in creation order across both templates; the returned
            // unique_ptr hands ownership on, while the harness keeps only a raw pointer.
            auto view = std::make_unique<TestView>(log, "view" + std::to_string(++viewCount));
            views.push_back(view.get());
            return view;
        };
        auto makeFrame = [this] {
            auto frame = std::make_unique<TestFrame>();
            frames.push_back(frame.get());
            return frame;
        };
        auto makeDocument = [] { return std::make_unique<TestDocument>(); };
        auto graphic = std::make_unique<DocTemplate>(
            GraphicTemplate,
            QStringLiteral("Graphic Window\n\nGraphic Window\n\n\nOnline.Document\nOnline Document"),
            makeDocument, makeFrame, makeView);
        auto numeric = std::make_unique<DocTemplate>(NumericTemplate, QStringLiteral("Numeric Window"),
                                                     makeDocument, makeFrame, makeView);
        // Raw pointers are taken before the templates move into the application.
        graphicTemplate = graphic.get();
        numericTemplate = numeric.get();
        app.AddDocTemplate(std::move(graphic));
        app.AddDocTemplate(std::move(numeric));
        mainFrame->resize(800, 600);
        mainFrame->show();
    }

    ~MdiHarness() {
        // Documents are closed while the main frame still exists; then the frame goes, and the
        // queued deletions are delivered last.
        app.CloseAllDocuments(false);
        mainFrame.reset();
        DeleteClosedWindows();
    }

    // Always uses the graphic template; the cast holds because makeDocument only ever makes
    // TestDocument.
    TestDocument& NewDocument() { return static_cast<TestDocument&>(*graphicTemplate->CreateNewDocument()); }

    // Opens a window of the template on the document and returns its frame.
    TestFrame* OpenWindow(Document& document, DocTemplate* kind = nullptr) {
        DocTemplate* use = kind != nullptr ? kind : graphicTemplate;
        // A null frame skips the initial update and comes back as null.
        ChildFrame* frame = use->CreateNewFrame(document, mainFrame.get());
        if (frame != nullptr) {
            use->InitialUpdateFrame(frame, document, true);
        }
        return static_cast<TestFrame*>(frame);
    }

    // The cast holds because every view these templates make is a TestView.
    TestView* ViewOf(ChildFrame* frame) { return static_cast<TestView*>(frame->GetActiveView()); }

    // Declared first so it is destroyed last; the views hold a reference to it.
    EventLog log;
    TestApplication app;
    std::unique_ptr<TestMainFrame> mainFrame;
    DocTemplate* graphicTemplate = nullptr;
    DocTemplate* numericTemplate = nullptr;
    // Raw pointers in creation order; the harness does not own them.
    std::vector<TestView*> views;
    std::vector<TestFrame*> frames;
    int viewCount = 0;
};
