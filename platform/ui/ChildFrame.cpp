#include "ChildFrame.h"

#include "Document.h"
#include "StandardCommands.h"
#include "View.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenu>
#include <QShortcut>
#include <algorithm>

ChildFrame::ChildFrame() {
    setAttribute(Qt::WA_DeleteOnClose);
    BindCloseKey();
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

void ChildFrame::BindCloseKey() {
    // The window's system menu closes it by Qt's standard Close key, which is Ctrl+F4 only on some
    // platforms (Ctrl+W under X11). The frame binds Ctrl+F4 itself; the system menu keeps the
    // platform's other keys, so that no key is bound twice. Like the system menu's keys, it acts
    // only while the focus is inside this window.
    const QKeySequence ctrlF4(Qt::CTRL | Qt::Key_F4);
    if (const QMenu* menu = systemMenu()) {
        for (QAction* action : menu->actions()) {
            QList<QKeySequence> keys = action->shortcuts();
            if (keys.removeAll(ctrlF4) > 0) {
                action->setShortcuts(keys);
            }
        }
    }
    connect(new QShortcut(ctrlF4, this), &QShortcut::activated, this, &QWidget::close);
}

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
    // The size fixed before bounds the new one: a frame taking a larger client would keep its
    // old size and cut the client off.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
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

void ChildFrame::moveEvent(QMoveEvent* event) {
    QMdiSubWindow::moveEvent(event);
    RedrawWhole();
}

void ChildFrame::resizeEvent(QResizeEvent* event) {
    QMdiSubWindow::resizeEvent(event);
    RedrawWhole();
}

void ChildFrame::RedrawWhole() {
    // A moved window takes its old picture on the screen along, and a window that moved away from
    // there in the same arrangement (Tile, Cascade) may still show in it. Qt draws again only what
    // the window's own opaque parts do not cover, so each of them is redrawn too.
    update();
    for (QWidget* part : findChildren<QWidget*>()) {
        part->update();
    }
}

bool ChildFrame::IsLastWindowOf(const Document& document) const {
    return std::all_of(document.Views().begin(), document.Views().end(),
                       [this](const View* view) { return view->GetParentFrame() == this; });
}
