#pragma once

#include "CommandTarget.h"

#include <QMdiSubWindow>

class DocTemplate;
class Document;
class View;

// An MDI child window: a frame in the main window's MDI area that holds one view. Its window kind
// is its template, whose id is also the id of the menu shown while it is active. Closing the frame
// (its close box, Ctrl+F4 on every platform) closes it alone, but the last window of its document
// closes the document, as File > Close (57602, its document's command) does. The next and previous
// pane (57680, 57681) activate the next and previous window. A frame that moves or changes its size
// is drawn anew as a whole.
class ChildFrame : public QMdiSubWindow, public CommandTarget {
public:
    ChildFrame();
    ~ChildFrame() override;

    // Puts the view into the frame; the frame owns it.
    void SetView(View* view);
    View* GetActiveView() const { return view_; }
    Document* GetActiveDocument() const;
    DocTemplate* Template() const { return template_; }

    // Brings the frame to the front and makes it active; a minimized frame is restored.
    void ActivateFrame();
    // Takes the frame off the screen and its view off the document at once; the objects are
    // deleted when control returns to the event loop.
    void DestroyFrame();

    // A frame that cannot be resized: its client area keeps the given size, and it has no
    // maximize button.
    void FixClientSize(QSize clientSize);
    bool IsFixedSize() const { return fixedSize_; }

    // Called after the frame was created in the MDI area, before the initial update of its view.
    virtual void OnFrameCreated() {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Ctrl+F4 closes the frame whatever the platform's standard Close key is.
    void BindCloseKey();
    // Draws the frame and everything in it again.
    void RedrawWhole();
    // No other window shows the document.
    bool IsLastWindowOf(const Document& document) const;

    friend class DocTemplate;
    DocTemplate* template_ = nullptr;
    View* view_ = nullptr;
    bool fixedSize_ = false;
    bool destroying_ = false;
};
