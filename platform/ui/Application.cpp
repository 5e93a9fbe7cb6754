/*
 * Keeps one process-wide pointer to the application object, which only that same object's
 * destructor clears. Commands follow CommandRoute: the main frame's route when there is one,
 * otherwise the main window's target and then the application. PostCommand queues the same
 * dispatch onto the thread that made the application object.
 */
#include "Application.h"

#include "DocTemplate.h"
#include "MainFrame.h"
#include "SplashWindow.h"
#include "StandardCommands.h"

#include <QApplication>
#include <QPageSetupDialog>
#include <QPrinter>

namespace {
Application* instance = nullptr;
}

class Application::EventFilter : public QObject {
public:
    explicit EventFilter(Application& app) : app_(app) {}

    bool eventFilter(QObject* receiver, QEvent* event) override {
        return app_.PreTranslateEvent(receiver, event);
    }

private:
    Application& app_;
};

Application::Application()
    : dispatcher_(std::make_unique<QObject>()), filter_(std::make_unique<EventFilter>(*this)) {
    instance = this;
    qApp->installEventFilter(filter_.get());
    // The four help commands share one handler, so overriding OnHelp covers each of them.
    for (const int id : {StandardCommand::HelpFinder, StandardCommand::ContextHelp, StandardCommand::Help,
                         StandardCommand::DefaultHelp}) {
        AddCommand(id, [this] { OnHelp(); });
    }
    AddCommand(StandardCommand::FilePrintSetup, [this] {
        // The page setup edits the shared printer, which Printer creates on first use.
        QPageSetupDialog dialog(&Printer(), MainWindow());
        dialog.exec();
    });
}

Application::~Application() {
    if (qApp != nullptr) {
        qApp->removeEventFilter(filter_.get());
    }
    // Cleared before the templates go, so PostCommand refuses new commands from here on.
    hasMainWindow_ = false;
    templates_.clear();
    if (instance == this) {
        instance = nullptr;
    }
}

Application* Application::Instance() {
    return instance;
}

int Application::Run() {
    if (InitInstance()) {
        QApplication::exec();
    }
    return ExitInstance();
}

void Application::SetMainWindow(MainFrame* frame) {
    // The two-argument form clears mainFrame_, so it can be set only after that call.
    SetMainWindow(frame, frame);
    mainFrame_ = frame;
}

void Application::SetMainWindow(QWidget* window, CommandTarget* target) {
    mainWindow_ = window;
    mainTarget_ = target;
    mainFrame_ = nullptr;
    hasMainWindow_ = window != nullptr;
}

MainFrame* Application::GetMainFrame() const {
    // mainWindow_ is a QPointer, so once the frame's widget is deleted this gives nullptr even
    // though mainFrame_ still holds the old address.
    return mainWindow_ != nullptr ? mainFrame_ : nullptr;
}

void Application::AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate) {
    templates_.push_back(std::move(docTemplate));
}

void Application::CloseAllDocuments(bool endSession) {
    for (const auto& docTemplate : templates_) {
        docTemplate->CloseAllDocuments(endSession);
    }
}

std::vector<CommandTarget*> Application::CommandRoute() const {
    if (MainFrame* frame = GetMainFrame()) {
        return frame->CommandRoute();
    }
    std::vector<CommandTarget*> route;
    if (mainWindow_ != nullptr && mainTarget_ != nullptr) {
        route.push_back(mainTarget_);
    }
    // The application always comes last; with no main window the route holds only it.
    route.push_back(const_cast<Application*>(this));
    return route;
}

bool Application::PreTranslateEvent(QObject*, QEvent* event) {
    return CSplashWindow::PreTranslateAppMessage(event);
}

bool Application::DispatchCommand(int id) {
    const std::vector<CommandTarget*> route = CommandRoute();
    return RouteCommand(route, id);
}

QPrinter& Application::Printer() {
    if (!printer_) {
        printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    }
    return *printer_;
}

bool Application::PostCommand(int id) {
    if (!hasMainWindow_) {
        return false;
    }
    QMetaObject::invokeMethod(
        dispatcher_.get(),
        [this, id] {
            // The window may have gone between posting and running, and then the command is
            // dropped.
            if (mainWindow_ != nullptr) {
                DispatchCommand(id);
            }
        },
        Qt::QueuedConnection);
    return true;
}
