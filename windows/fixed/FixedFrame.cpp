#include "FixedFrame.h"

#include "FormView.h"
#include "WindowLayoutStore.h"

FixedFrame::FixedFrame() {
    connect(this, &QMdiSubWindow::aboutToActivate, this, [this] { MoveToFront(); });
}

void FixedFrame::OnFrameCreated() {
    SizeFrameToForm();
    const WindowLayoutStore& store = GetWindowLayoutStore();
    if (!store.IsRestoring()) {
        return;
    }
    LoadPlacement(store);
    move(GetRect().topLeft());
    if ((GetStyle() & MinimizedStyle) != 0) {
        setWindowState(windowState() | Qt::WindowMinimized);
    }
}

void FixedFrame::StoreFramePlacement(WindowLayoutStore& store) const {
    store.SetStoredPlacement(GetZOrderIndex(), isMinimized() ? MinimizedStyle : 0, geometry());
}

void FixedFrame::SizeFrameToForm() {
    if (const auto* form = dynamic_cast<FormView*>(GetActiveView())) {
        FixClientSize(form->FormSize());
    }
}
