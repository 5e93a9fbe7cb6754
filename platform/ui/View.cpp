/*
 * Implements the view's buffered drawing, scrolling and printing. Repaint requests only set
 * drawPending_ and erasePending_ and schedule a viewport update. paintEvent or RedrawNow then
 * renders OnDraw into surface_ through a DeviceContext whose origin OnPrepareDC takes from the
 * scroll bars, and the surface is copied to the screen. Printer, preview and caller-supplied
 * painters all run the printing hooks through PrintPages.
 */
#include "View.h"

#include "Application.h"
#include "ChildFrame.h"
#include "DeviceContext.h"
#include "Document.h"
#include "StandardCommands.h"

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScrollBar>

View::View() {
    setFocusPolicy(Qt::StrongFocus);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // paintEvent covers the whole viewport with a surface of the viewport's size, so Qt need not
    // clear it first.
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

void View::OnActivateView(bool activate) {
    // isAncestorOf leaves the focus on a child control of the view instead of pulling it to the
    // view itself.
    if (activate && !hasFocus() && !isAncestorOf(QApplication::focusWidget())) {
        setFocus(Qt::OtherFocusReason);
    }
}

void View::Invalidate(bool erase) {
    drawPending_ = true;
    // Erase requests accumulate until the next draw: Invalidate(true) followed by
    // Invalidate(false) still erases.
    erasePending_ = erasePending_ || erase;
    viewport()->update();
}

void View::RedrawNow(bool erase) {
    // A RedrawNow issued from within OnDraw is deferred rather than re-entering DrawIntoSurface.
    if (drawing_) {
        Invalidate(erase);
        return;
    }
    DrawIntoSurface(erase || erasePending_);
    viewport()->update();
}

void View::DrawIntoSurface(bool erase) {
    // At least 1x1, so the image is never null for a collapsed viewport. A new image has undefined
    // pixels, so it is always erased.
    const QSize size = viewport()->size().expandedTo(QSize(1, 1));
    if (surface_.size() != size) {
        surface_ = QImage(size, QImage::Format_RGB32);
        erase = true;
    }
    if (erase) {
        surface_.fill(Qt::white);
    }
    // Cleared before OnDraw, so an Invalidate issued during OnDraw stays pending for the next
    // paint.
    drawPending_ = false;
    erasePending_ = false;
    QPainter painter(&surface_);
    painter.setFont(font());
    DeviceContext dc(painter, size, ScreenLogPixelsY(), false);
    drawing_ = true;
    OnPrepareDC(dc, nullptr);
    OnDraw(dc);
    drawing_ = false;
}

void View::OnPrepareDC(DeviceContext& dc, PrintInfo* info) {
    if (info == nullptr) {
        dc.SetViewportOrigin(-ScrollPosition());
        return;
    }
    // Example: with maxPage unknown, page 1 sets continuePrinting true and page 2 sets it false,
    // so PrintPages stops after one page.
    info->continuePrinting = info->maxPage != PrintInfo::UnknownLastPage || info->currentPage == 1;
}

void View::paintEvent(QPaintEvent*) {
    // A resize without an Invalidate still redraws, because the surface no longer matches the
    // viewport.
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
    // Range is total minus visible, clamped at 0. A total width of 1000 in a client 300 wide gives
    // 0..700 with page step 300.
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

bool View::PrintTo(QPrinter& printer, bool preview) {
    PrintInfo info;
    info.preview = preview;
    if (!OnPreparePrinting(info)) {
        return false;
    }
    // A fromPage of 0 means all pages. Example: view pages 1..10 and a request for 3..20 give
    // 3..10; a toPage below the start prints that start page only.
    if (printer.fromPage() > 0) {
        info.minPage = std::max(info.minPage, printer.fromPage());
        info.maxPage = std::min(info.maxPage, std::max(printer.toPage(), info.minPage));
    }
    QPainter painter;
    if (!painter.begin(&printer)) {
        return false;
    }
    const QSize page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
    PrintPages(painter, page, printer.resolution(), info, [&printer] { printer.newPage(); });
    painter.end();
    return true;
}

bool View::PrintOn(QPainter& painter, QSize page, int resolution, const std::function<void()>& newPage) {
    PrintInfo info;
    if (!OnPreparePrinting(info)) {
        return false;
    }
    PrintPages(painter, page, resolution, info, newPage);
    return true;
}

void View::PrintPages(QPainter& painter, QSize page, int resolution, PrintInfo& info,
                      const std::function<void()>& newPage) {
    DeviceContext dc(painter, page, resolution, true);
    dc.SelectFont(font());
    OnBeginPrinting(dc, info);
    for (info.currentPage = info.minPage; info.currentPage <= info.maxPage; ++info.currentPage) {
        // The origin is reset for each page, so shifts made while printing one page do not carry
        // into the next.
        dc.SetViewportOrigin(QPoint(0, 0));
        OnPrepareDC(dc, &info);
        if (!info.continuePrinting) {
            break;
        }
        // newPage runs only after OnPrepareDC has agreed to print this page, so no blank page
        // follows the last one.
        if (info.currentPage != info.minPage && newPage) {
            newPage();
        }
        OnPrint(dc, info);
    }
    OnEndPrinting(dc, info);
}

void View::EnablePrintCommands() {
    AddCommand(StandardCommand::FilePrint, [this] { OnFilePrint(); });
    AddCommand(StandardCommand::FilePrintPreview, [this] { OnFilePrintPreview(); });
}

namespace {

// The program's printer, or one of the view's own when there is no application object.
QPrinter& PrinterFor(std::unique_ptr<QPrinter>& own) {
    if (Application* app = Application::Instance()) {
        return app->Printer();
    }
    own = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *own;
}

} // namespace

void View::OnFilePrint() {
    std::unique_ptr<QPrinter> own;
    QPrinter& printer = PrinterFor(own);
    PrintInfo info;
    // Prepared here only to give the dialog its page range; PrintTo prepares again for the actual
    // run.
    if (!OnPreparePrinting(info)) {
        return;
    }
    QPrintDialog dialog(&printer, this);
    dialog.setMinMax(info.minPage, info.maxPage);
    if (dialog.exec() == QDialog::Accepted) {
        PrintTo(printer, false);
    }
}

void View::OnFilePrintPreview() {
    std::unique_ptr<QPrinter> own;
    QPrinter& printer = PrinterFor(own);
    QPrintPreviewDialog dialog(&printer, this);
    // paintRequested may come more than once, and each request runs a whole print pass with
    // preview set.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
            [this](QPrinter* target) { PrintTo(*target, true); });
    dialog.exec();
}
