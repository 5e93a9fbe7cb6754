#pragma once

// Set while a dialog edits what the live windows show (the user-event dialog); the window that is
// the cursor source then keeps its cursors when new data arrives.
void SetModalEditFlag(bool set);
bool IsModalEditFlagSet();
