#pragma once

#include "CommandPoster.h"
#include "CommandTarget.h"

#include <QObject>
#include <QPointer>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

class DocTemplate;
class MainFrame;
class QEvent;
class QPrinter;

// The application object of a program: one per process, made after the QApplication. It runs
// the start-up (InitInstance), the event loop and the end (ExitInstance), owns the document
// templates, is the last target of every command route, sees every event first
// (PreTranslateEvent) and receives commands posted from other threads.
class Application : public CommandTarget, public CommandPoster {
public:
    Application();
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* Instance();

    // InitInstance; when it succeeds the event loop; then ExitInstance in every case. The result
    // is ExitInstance's.
    int Run();

    // The main window: an MDI main frame, or for a dialog program the main dialog or sheet with
    // the target that receives its commands. nullptr for none.
    void SetMainWindow(MainFrame* frame);
    void SetMainWindow(QWidget* window, CommandTarget* target);
    QWidget* MainWindow() const { return mainWindow_.data(); }
    MainFrame* GetMainFrame() const;

    void AddDocTemplate(std::unique_ptr<DocTemplate> docTemplate);
    const std::vector<std::unique_ptr<DocTemplate>>& DocTemplates() const { return templates_; }
    void CloseAllDocuments(bool endSession);

    // Runs a command along the main window's route; false when no target handled it.
    bool DispatchCommand(int id);
    std::vector<CommandTarget*> CommandRoute() const;

    // From any thread: queues the command for the GUI thread, where it is dispatched like a menu
    // command. False when there is no main window. A posting thread must have stopped before the
    // application object is destroyed.
    bool PostCommand(int id) override;

    // The program's printer, set up by Print Setup (57606) and used by the views' printing.
    QPrinter& Printer();

protected:
    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }
    // Sees every event of the program before its receiver; true takes it. By default the splash
    // window sees it first (CSplashWindow::PreTranslateAppMessage).
    virtual bool PreTranslateEvent(QObject* receiver, QEvent* event);

    // Every help request (the help commands 57667, 57669, 57670 and 57671).
    virtual void OnHelp() {}

private:
    class EventFilter;

    std::unique_ptr<QObject> dispatcher_;
    std::unique_ptr<EventFilter> filter_;
    QPointer<QWidget> mainWindow_;
    CommandTarget* mainTarget_ = nullptr;
    MainFrame* mainFrame_ = nullptr;
    std::atomic<bool> hasMainWindow_ = false;
    std::vector<std::unique_ptr<DocTemplate>> templates_;
    std::unique_ptr<QPrinter> printer_;
};
