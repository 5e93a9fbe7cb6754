/*
 * Keeps the task's current document and opens, shows and brings forward its child windows by
 * template id. The graphic template owns the current document. The pointer kept here is checked
 * against that template's documents on each read and cleared once the document is gone. Windows
 * are created for that document before they are shown. The font command stores the chosen font in
 * the system database and tells the views.
 */
#include "TaskWindowsApp.h"

#include "ChildFrame.h"
#include "CursorSource.h"
#include "DBDoc.h"
#include "MainFrame.h"
#include "MeasDocTemplate.h"
#include "Messages.h"
#include "SystemDatabase.h"
#include "TaskViews.h"

#include <QFontDialog>
#include <algorithm>

namespace {

// Point bounds used by the font command when the size is limited.
constexpr int SmallestFontPoints = 5;
constexpr int LargestFontPoints = 20;

} // namespace

TaskWindowsApp::TaskWindowsApp(int graphicTemplate, int cursorTemplate)
    : graphicTemplate_(graphicTemplate), cursorTemplate_(cursorTemplate) {}

TaskWindowsApp::~TaskWindowsApp() {
    WithdrawCurrentDocument();
}

void TaskWindowsApp::WithdrawCurrentDocument() {
    WithdrawTaskDocument(currentDocument_);
    currentDocument_ = nullptr;
}

void TaskWindowsApp::AddTaskTemplates(std::span<const TaskTemplateEntry> entries,
                                      const std::map<int, OnlineWindowKind>& windows,
                                      TaskDocumentLinks links) {
    for (const TaskTemplateEntry& entry : entries) {
        // A template with no window kind is still registered, with a default-constructed kind.
        OnlineWindowKind kind;
        if (const auto found = windows.find(entry.id); found != windows.end()) {
            kind = found->second;
        }
        AddDocTemplate(std::make_unique<CMeasDocTemplate>(entry.id, QString::fromUtf8(entry.templateString),
                                                          kind.makeFrame, kind.makeView, links));
    }
}

bool TaskWindowsApp::TaskOpen() const {
    return GetSystemDatabase().IsTaskOpen();
}

DocTemplate* TaskWindowsApp::Template(int templateId) const {
    // The first template with a matching resource id wins; null is returned when none matches.
    for (const auto& docTemplate : DocTemplates()) {
        if (docTemplate->ResourceId() == templateId) {
            return docTemplate.get();
        }
    }
    return nullptr;
}

CDBDoc* TaskWindowsApp::CurrentDocument() {
    // The graphic template owns the current document; once it has closed it, there is none.
    const DocTemplate* graphic = Template(graphicTemplate_);
    const bool alive =
        graphic != nullptr &&
        std::any_of(graphic->Documents().begin(), graphic->Documents().end(),
                    [this](const auto& document) { return document.get() == currentDocument_; });
    if (!alive) {
        currentDocument_ = nullptr;
    }
    return currentDocument_;
}

CDBDoc* TaskWindowsApp::NewCurrentDocument(const std::string& title) {
    DocTemplate* graphic = Template(graphicTemplate_);
    // Without a graphic template, or when the new document is not a CDBDoc, there is no current
    // document, and SetTaskDocument then receives null.
    currentDocument_ = graphic != nullptr ? dynamic_cast<CDBDoc*>(graphic->CreateNewDocument()) : nullptr;
    if (currentDocument_ != nullptr) {
        currentDocument_->SetTitle(QString::fromStdString(title));
    }
    SetTaskDocument(currentDocument_);
    return currentDocument_;
}

ChildFrame* TaskWindowsApp::CreateWindow(int templateId, bool quiet) {
    CDBDoc* document = CurrentDocument();
    DocTemplate* docTemplate = Template(templateId);
    ChildFrame* frame = document != nullptr && docTemplate != nullptr
                            ? docTemplate->CreateNewFrame(*document, GetMainFrame())
                            : nullptr;
    // With no current document or no matching template, no frame is made; quiet suppresses the
    // message.
    if (frame == nullptr && !quiet) {
        MessageBoxById(UnableToOpenWindowId());
    }
    return frame;
}

void TaskWindowsApp::ShowWindow(ChildFrame* frame) {
    // This needs a current document, so call it only with a frame that CreateWindow has just
    // returned.
    frame->Template()->InitialUpdateFrame(frame, *CurrentDocument(), true);
}

void TaskWindowsApp::OpenNewWindow(int templateId) {
    if (ChildFrame* frame = CreateWindow(templateId)) {
        ShowWindow(frame);
    }
}

void TaskWindowsApp::BringWindowForward(int templateId) {
    // Views get the bring-up hint before any frame is activated; only the first child frame of the
    // template is activated, and when there is none, nothing is.
    UpdateTaskViews(HintBringWindowUp);
    if (const MainFrame* main = GetMainFrame()) {
        for (ChildFrame* frame : main->ChildFrames()) {
            if (frame->Template() != nullptr && frame->Template()->ResourceId() == templateId) {
                frame->ActivateFrame();
                return;
            }
        }
    }
}

void TaskWindowsApp::OnCursorValues() {
    CursorSource& cursors = CursorSourceInstance();
    if (cursors.IsCursorWindowOpen()) {
        BringWindowForward(cursorTemplate_);
        return;
    }
    if (ChildFrame* frame = CreateWindow(cursorTemplate_)) {
        // The window is shown before the source is marked open; the views then learn of the cursor
        // change and of the open window, in that order.
        ShowWindow(frame);
        cursors.SetCursorWindowOpen(true);
        UpdateTaskViews(HintCursorChanged);
        UpdateTaskViews(HintCursorWindowOpen);
    }
}

void TaskWindowsApp::OnFont(bool unlimitedSize) {
    SystemDatabase& system = GetSystemDatabase();
    bool chosen = false;
    QFont font = QFontDialog::getFont(&chosen, FontFromLogFont(system.GetFont()), MainWindow(),
                                      QStringLiteral("Font"));
    if (!chosen) {
        return;
    }
    // The size is clamped only for point-sized fonts (pixelSize not positive): 28 points becomes
    // 20 and 3 becomes 5, while pixel-sized fonts keep their size.
    if (!unlimitedSize && font.pixelSize() <= 0) {
        font.setPointSizeF(
            std::clamp(font.pointSizeF(), double{SmallestFontPoints}, double{LargestFontPoints}));
    }
    // Without a main window, 96 dots per inch is assumed.
    const int logPixelsY = MainWindow() != nullptr ? MainWindow()->logicalDpiY() : 96;
    system.SetLogFont(LogFontFromFont(font, system.GetFont(), logPixelsY));
    system.SaveGlobalSettings();
    RebuildFonts();
}

void TaskWindowsApp::LoadFonts() {
    fonts_ = WindowFonts::FromSystemDatabase(GetSystemDatabase());
}

void TaskWindowsApp::RebuildFonts() {
    // Fonts are reloaded from the system database before the views are told, so the views draw
    // with the new fonts.
    LoadFonts();
    UpdateTaskViews(HintFontChanged);
}
