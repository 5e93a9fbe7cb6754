/*
 * Builds the documents of one template and the frames and views on them, and keeps each document
 * it made in documents_ until it is closed. CreateNewDocument makes a document through the factory
 * and keeps it only when its OnNewDocument agrees. CreateNewFrame then makes a frame and a view
 * for that document, attaches the view to the document and the frame, and puts the frame in the
 * main frame's MDI area. InitialUpdateFrame is the next step: the view's first update, then the
 * frame shown. CloseDocument takes a document out of documents_ before its OnCloseDocument runs,
 * and deletes it afterwards.
 */
#include "DocTemplate.h"

#include "ChildFrame.h"
#include "Document.h"
#include "MainFrame.h"
#include "View.h"

#include <QMdiArea>
#include <QStringList>
#include <algorithm>

DocTemplate::DocTemplate(int resourceId, QString templateString, DocumentFactory makeDocument,
                         FrameFactory makeFrame, ViewFactory makeView)
    : resourceId_(resourceId), templateString_(std::move(templateString)),
      makeDocument_(std::move(makeDocument)), makeFrame_(std::move(makeFrame)),
      makeView_(std::move(makeView)) {}

DocTemplate::~DocTemplate() = default;

// The string is split again on every call; for "Notes\nTXT", index 0 gives "Notes", and index 2 or
// -1 gives an empty string.
QString DocTemplate::Field(int index) const {
    const QStringList fields = templateString_.split(u'\n');
    return index >= 0 && index < fields.size() ? fields[index] : QString();
}

Document* DocTemplate::CreateNewDocument() {
    std::unique_ptr<Document> document = makeDocument_();
    // The document points to this template before OnNewDocument runs, so an override already sees
    // its template; a refused document is deleted by the unique_ptr when the function returns.
    document->template_ = this;
    if (!document->OnNewDocument()) {
        return nullptr;
    }
    documents_.push_back(std::move(document));
    return documents_.back().get();
}

ChildFrame* DocTemplate::CreateNewFrame(Document& document, MainFrame* mainFrame) {
    if (mainFrame == nullptr) {
        return nullptr;
    }
    std::unique_ptr<ChildFrame> frame;
    std::unique_ptr<View> view;
    try {
        // If the view factory throws after the frame was made, the frame's unique_ptr deletes it
        // when the function returns.
        frame = makeFrame_();
        view = makeView_(document);
    } catch (...) {
        // Whatever a window's construction throws, the window is not there: the caller reports it.
        return nullptr;
    }
    // If one factory returns null, the other's object is deleted here by its unique_ptr.
    if (!frame || !view) {
        return nullptr;
    }
    frame->template_ = this;
    frame->setWindowTitle(WindowTitle());
    // The view joins the document while this function still holds it; from the next line on, this
    // function no longer deletes the view.
    document.AddView(view.get());
    frame->SetView(view.release());
    ChildFrame* created = frame.release();
    // addSubWindow makes the MDI area the frame's owner, and OnFrameCreated runs only once the
    // frame is there.
    mainFrame->MdiArea()->addSubWindow(created);
    created->OnFrameCreated();
    return created;
}

void DocTemplate::InitialUpdateFrame(ChildFrame* frame, Document&, bool makeVisible) {
    if (View* view = frame->GetActiveView()) {
        view->OnInitialUpdate();
    }
    if (makeVisible) {
        frame->ActivateFrame();
        if (View* view = frame->GetActiveView()) {
            view->setFocus(Qt::OtherFocusReason);
        }
    }
}

void DocTemplate::CloseAllDocuments(bool) {
    // The pointers are copied first because each successful CloseDocument erases an entry from
    // documents_, which would break a loop over documents_ itself; a document that refuses stays
    // in documents_.
    std::vector<Document*> documents;
    for (const auto& document : documents_) {
        documents.push_back(document.get());
    }
    for (Document* document : documents) {
        CloseDocument(*document);
    }
}

bool DocTemplate::CloseDocument(Document& document) {
    const auto owned = [&] {
        return std::find_if(documents_.begin(), documents_.end(),
                            [&](const auto& candidate) { return candidate.get() == &document; });
    };
    // A document that is not in documents_ was not made by this template and is never asked or
    // closed here.
    if (owned() == documents_.end() || !document.CanCloseDocument()) {
        return false;
    }
    // Asking may have closed it already.
    const auto it = owned();
    if (it == documents_.end()) {
        return true;
    }
    // The document is moved out and erased before OnCloseDocument destroys its frames, so it is no
    // longer listed while its windows go; it is deleted when closing leaves scope.
    std::unique_ptr<Document> closing = std::move(*it);
    documents_.erase(it);
    closing->OnCloseDocument();
    return true;
}
