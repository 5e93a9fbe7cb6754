/*
 * Sizes the fixed-size frames to their form and places them from the stored layout by position
 * only. SetItemText calls GrowToForm as texts change, and StoreFramePlacement uses storing_ to
 * choose which rectangle and style are kept.
 */
#include "FixedFrame.h"

#include "FormView.h"
#include "WindowLayoutStore.h"

FixedFrame::FixedFrame(Storing storing) : storing_(storing) {}

void FixedFrame::OnFrameCreated() {
    // Takes the position only, since the size comes from the form on the next line; a restored
    // frame never takes a stored maximized state, only a minimized one.
    const bool restored = TakeStoredPlacement(false);
    SizeFrameToForm();
    if (restored) {
        ApplyStoredShowState(false);
    } else {
        KeepInsideArea();
    }
}

void FixedFrame::SizeFrameToForm() {
    if (const auto* form = dynamic_cast<FormView*>(GetActiveView())) {
        FixClientSize(form->FormSize());
    }
}

void FixedFrame::GrowToForm() {
    const auto* form = dynamic_cast<FormView*>(GetActiveView());
    if (form == nullptr || !IsFixedSize()) {
        return;
    }
    const QSize client = form->size();
    const QSize needed = form->FormSize();
    if (needed.width() <= client.width() && needed.height() <= client.height()) {
        return;
    }
    // The frame only grows: a client of 300x200 that needs 320x180 becomes 320x200.
    FixClientSize(needed.expandedTo(client));
    KeepInsideArea();
}

void FixedFrame::StoreFramePlacement(WindowLayoutStore& store) const {
    std::int32_t style = 0;
    QRect rect = geometry();
    if (isMinimized()) {
        style = MinimizedStyle;
        if (storing_ == Storing::NormalRectWhenMinimized) {
            rect = NormalRect();
        }
    } else if (isMaximized() && storing_ == Storing::CurrentRect) {
        style = MaximizedStyle;
    }
    store.SetStoredPlacement(GetZOrderIndex(), style, rect);
}
