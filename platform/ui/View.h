#pragma once

#include "CommandTarget.h"
#include "PrintInfo.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <functional>

class ChildFrame;
class DeviceContext;
class Document;
class QPrinter;

// A window's view of its document. It draws with OnDraw into an off-screen image of its client
// area, which the screen then shows; so a repaint without erase draws on top of what is there,
// and drawings in the inverting raster operation can be undone by drawing them again.
//
// Invalidate(erase) asks for a repaint at the next paint (several requests make one);
// RedrawNow(erase) draws at once, so that several one-shot drawings in a row each take effect
// (asked for while the view is drawing, it waits for the next paint like Invalidate).
// A view may scroll: SetScrollSizes gives the size of what it shows, and the device context of
// OnDraw then has its viewport origin at minus the scroll position.
class View : public QAbstractScrollArea, public CommandTarget {
public:
    View();
    ~View() override;

    Document* GetDocument() const { return document_; }
    ChildFrame* GetParentFrame() const;

    // Called once after the frame is created and before it is shown; by default OnUpdate(nullptr, 0).
    virtual void OnInitialUpdate();
    // A change of the document; by default a repaint with erase.
    virtual void OnUpdate(View* sender, int hint, void* object);
    // The frame of this view became active (activate true) or inactive. Activated, the view takes
    // the keyboard focus unless it or one of its controls has it already.
    virtual void OnActivateView(bool activate);

    void Invalidate(bool erase = true);
    void RedrawNow(bool erase);
    // The off-screen image of the client area as last drawn.
    const QImage& Surface() const { return surface_; }

    void SetScrollSizes(QSize total);
    QSize TotalSize() const { return totalSize_; }
    QPoint ScrollPosition() const;
    void ScrollToPosition(QPoint position);
    QSize ClientSize() const { return viewport()->size(); }
    // The smallest client area in which the view shows all it draws without scrolling; Tile and
    // Cascade give its window at least that much where the area has room. By default the scroll
    // area's own minimum.
    virtual QSize SmallestClientSize() const { return minimumSizeHint(); }

    // The vertical resolution of the screen in dots per inch.
    int ScreenLogPixelsY() const;

    // Prints the view on the printer: OnPreparePrinting, OnBeginPrinting, then for each page
    // OnPrepareDC and, while printing continues, OnPrint; finally OnEndPrinting. False when the
    // view refused or the printer could not be opened.
    bool PrintTo(QPrinter& printer, bool preview = false);
    // Prints the view as on a printer whose pages have that size (in device units) and vertical
    // resolution, onto the painter's device; newPage starts each page after the first. False when
    // the view refused.
    bool PrintOn(QPainter& painter, QSize page, int resolution, const std::function<void()>& newPage);

protected:
    virtual void OnDraw(DeviceContext& dc) { (void)dc; }
    // Prepares the device context before OnDraw (info nullptr) or before each printed page. On the
    // screen it sets the scroll origin; when printing, a view that does not know its last page
    // prints page 1 only.
    virtual void OnPrepareDC(DeviceContext& dc, PrintInfo* info);

    // Handles Print (57607) and Print Preview (57609) for this view with the program's printer.
    void EnablePrintCommands();
    // Sets the page range; false cancels printing.
    virtual bool OnPreparePrinting(PrintInfo& info) {
        (void)info;
        return true;
    }
    virtual void OnBeginPrinting(DeviceContext& dc, PrintInfo& info) {
        (void)dc;
        (void)info;
    }
    virtual void OnPrint(DeviceContext& dc, PrintInfo& info) {
        (void)info;
        OnDraw(dc);
    }
    virtual void OnEndPrinting(DeviceContext& dc, PrintInfo& info) {
        (void)dc;
        (void)info;
    }
    void OnFilePrint();
    void PrintPages(QPainter& painter, QSize page, int resolution, PrintInfo& info,
                    const std::function<void()>& newPage);
    void OnFilePrintPreview();
    virtual void OnSetFocus() {}
    virtual void OnKillFocus() {}

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    friend class Document;
    void DrawIntoSurface(bool erase);
    void UpdateScrollBars();

    Document* document_ = nullptr;
    QImage surface_;
    bool drawPending_ = true;
    bool erasePending_ = true;
    bool drawing_ = false;
    QSize totalSize_;
};
