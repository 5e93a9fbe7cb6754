#include "CGraphFrame.h"

#include "CommandState.h"
#include "CursorSource.h"
#include "WindowProgramForm.h"

CGraphFrame::CGraphFrame() {
    // Consulted after the view's own rule.
    AddUpdateRule(GetWindowProgramForm().ids.zoomIn,
                  [](CommandState& state) { state.Enable(CursorSourceInstance().IsCursorWindowOpen()); });
}
