#include "CGraphFrame.h"

#include "CommandState.h"
#include "CursorSource.h"
#include "WindowCommands.h"
#include "WindowViewForm.h"

CGraphFrame::CGraphFrame() {
    // Consulted after the view's own rule.
    AddUpdateRule(WindowCommand::ZoomIn,
                  [](CommandState& state) { state.Enable(CursorSourceInstance().IsCursorWindowOpen()); });
    RenameCommands(GetWindowViewForm().RenamedCommands());
}
