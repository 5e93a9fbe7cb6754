/*
 * Keeps a document's list of views and each view's document pointer in step. AddView moves a view
 * off its earlier document, and RemoveView and the destructor clear the pointer, so no view keeps
 * pointing to a gone document. Close hands the document to its template when it has one, so that
 * the template deletes it. Without a template, Close only asks CanCloseDocument and runs
 * OnCloseDocument, which destroys each distinct frame holding one of the views.
 */
#include "Document.h"

#include "Application.h"
#include "ChildFrame.h"
#include "DocTemplate.h"
#include "MainFrame.h"
#include "StandardCommands.h"
#include "View.h"

#include <algorithm>

Document::Document() {
    // File Close, when routed to this document, closes it through Close.
    AddCommand(StandardCommand::FileClose, [this] { Close(); });
}

Document::~Document() {
    for (View* view : views_) {
        view->document_ = nullptr;
    }
}

void Document::AddView(View* view) {
    // A view belongs to one document at a time.
    if (view->document_ != nullptr) {
        view->document_->RemoveView(view);
    }
    views_.push_back(view);
    view->document_ = this;
}

void Document::RemoveView(View* view) {
    std::erase(views_, view);
    if (view->document_ == this) {
        view->document_ = nullptr;
    }
}

void Document::SetTitle(const QString& title) {
    title_ = title;
    if (const Application* app = Application::Instance()) {
        if (MainFrame* frame = app->GetMainFrame()) {
            frame->UpdateFrameTitle();
        }
    }
}

void Document::UpdateAllViews(View* sender, int hint, void* object) {
    // A copy: a view may close or open windows while it is updated.
    const std::vector<View*> views = views_;
    for (View* view : views) {
        // A view removed by an earlier view's update is skipped.
        if (view != sender && std::find(views_.begin(), views_.end(), view) != views_.end()) {
            view->OnUpdate(sender, hint, object);
        }
    }
}

bool Document::Close() {
    if (template_ != nullptr) {
        return template_->CloseDocument(*this);
    }
    if (!CanCloseDocument()) {
        return false;
    }
    OnCloseDocument();
    return true;
}

void Document::OnCloseDocument() {
    std::vector<ChildFrame*> frames;
    for (View* view : views_) {
        ChildFrame* frame = view->GetParentFrame();
        // Two views in one frame must not destroy that frame twice.
        if (frame != nullptr && std::find(frames.begin(), frames.end(), frame) == frames.end()) {
            frames.push_back(frame);
        }
    }
    for (ChildFrame* frame : frames) {
        frame->DestroyFrame();
    }
}
