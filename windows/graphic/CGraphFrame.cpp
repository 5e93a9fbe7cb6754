#include "CGraphFrame.h"

#include "CommandState.h"
#include "CursorSource.h"
#include "WindowCommands.h"

CGraphFrame::CGraphFrame() {
    // Consulted after the view's own rule.
    AddUpdateRule(WindowCommand::ZoomIn,
                  [](CommandState& state) { state.Enable(CursorSourceInstance().IsCursorWindowOpen()); });
}
