#include "View.h"

#include "ChildFrame.h"
#include "DeviceContext.h"
#include "Document.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

View::View() {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

View::~View() {
    if (document_ != nullptr) {
        document_->RemoveView(this);
    }
}

ChildFrame* View::GetParentFrame() const {
    for (QWidget* parent = parentWidget(); parent != nullptr; parent = parent->parentWidget()) {
        if (auto* frame = dynamic_cast<ChildFrame*>(parent)) {
            return frame;
        }
    }
    return nullptr;
}

void View::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void View::OnUpdate(View*, int, void*) {
    Invalidate(true);
}

void View::Invalidate(bool erase) {
    drawPending_ = true;
    erasePending_ = erasePending_ || erase;
    viewport()->update();
}

void View::RedrawNow(bool erase) {
    DrawIntoSurface(erase || erasePending_);
    viewport()->update();
}

void View::DrawIntoSurface(bool erase) {
    const QSize size = viewport()->size().expandedTo(QSize(1, 1));
    if (surface_.size() != size) {
        surface_ = QImage(size, QImage::Format_RGB32);
        erase = true;
    }
    if (erase) {
        surface_.fill(Qt::white);
    }
    drawPending_ = false;
    erasePending_ = false;
    QPainter painter(&surface_);
    painter.setFont(font());
    DeviceContext dc(painter, size, ScreenLogPixelsY(), false);
    OnPrepareDC(dc);
    OnDraw(dc);
}

void View::OnPrepareDC(DeviceContext& dc) {
    dc.SetViewportOrigin(-ScrollPosition());
}

void View::paintEvent(QPaintEvent*) {
    if (drawPending_ || surface_.size() != viewport()->size()) {
        DrawIntoSurface(erasePending_);
    }
    QPainter painter(viewport());
    painter.drawImage(0, 0, surface_);
}

void View::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
    Invalidate(true);
}

void View::scrollContentsBy(int, int) {
    Invalidate(true);
}

void View::focusInEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusInEvent(event);
    OnSetFocus();
}

void View::focusOutEvent(QFocusEvent* event) {
    QAbstractScrollArea::focusOutEvent(event);
    OnKillFocus();
}

void View::SetScrollSizes(QSize total) {
    totalSize_ = total;
    UpdateScrollBars();
}

void View::UpdateScrollBars() {
    const QSize client = viewport()->size();
    horizontalScrollBar()->setRange(0, std::max(0, totalSize_.width() - client.width()));
    horizontalScrollBar()->setPageStep(client.width());
    verticalScrollBar()->setRange(0, std::max(0, totalSize_.height() - client.height()));
    verticalScrollBar()->setPageStep(client.height());
}

QPoint View::ScrollPosition() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

void View::ScrollToPosition(QPoint position) {
    horizontalScrollBar()->setValue(position.x());
    verticalScrollBar()->setValue(position.y());
}

int View::ScreenLogPixelsY() const {
    return logicalDpiY();
}
