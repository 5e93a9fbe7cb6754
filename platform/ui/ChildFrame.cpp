#include "ChildFrame.h"

#include "Document.h"
#include "StandardCommands.h"
#include "View.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <algorithm>

ChildFrame::ChildFrame() {
    setAttribute(Qt::WA_DeleteOnClose);
    // Every window has one pane: the next and previous pane are the next and previous window.
    AddCommand(StandardCommand::NextPane, [this] {
        if (QMdiArea* area = mdiArea()) {
            area->activateNextSubWindow();
        }
    });
    AddCommand(StandardCommand::PreviousPane, [this] {
        if (QMdiArea* area = mdiArea()) {
            area->activatePreviousSubWindow();
        }
    });
}

ChildFrame::~ChildFrame() = default;

void ChildFrame::SetView(View* view) {
    view_ = view;
    setWidget(view);
}

Document* ChildFrame::GetActiveDocument() const {
    return view_ != nullptr ? view_->GetDocument() : nullptr;
}

void ChildFrame::ActivateFrame() {
    if (isMinimized()) {
        showNormal();
    } else {
        show();
    }
    if (QMdiArea* area = mdiArea()) {
        area->setActiveSubWindow(this);
    }
    raise();
}

void ChildFrame::DestroyFrame() {
    if (destroying_) {
        return;
    }
    destroying_ = true;
    if (view_ != nullptr && view_->GetDocument() != nullptr) {
        view_->GetDocument()->RemoveView(view_);
    }
    hide();
    if (QMdiArea* area = mdiArea()) {
        area->removeSubWindow(this);
    }
    deleteLater();
}

void ChildFrame::FixClientSize(QSize clientSize) {
    fixedSize_ = true;
    setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    if (QWidget* client = widget()) {
        client->setFixedSize(clientSize);
    }
    adjustSize();
    setFixedSize(size());
}

void ChildFrame::closeEvent(QCloseEvent* event) {
    Document* document = GetActiveDocument();
    if (document != nullptr && IsLastWindowOf(*document)) {
        // The document closes with this window, or both stay.
        event->ignore();
        document->Close();
        return;
    }
    QMdiSubWindow::closeEvent(event);
    if (event->isAccepted() && document != nullptr) {
        document->RemoveView(view_);
    }
}

bool ChildFrame::IsLastWindowOf(const Document& document) const {
    return std::all_of(document.Views().begin(), document.Views().end(),
                       [this](const View* view) { return view->GetParentFrame() == this; });
}
