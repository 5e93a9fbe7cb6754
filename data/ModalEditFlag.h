#pragma once

// Set while the online User Event dialog or the cursor window's read-only settings sheet runs
// modally. While it is set, the graphic or numeric window that is the cursor source keeps its
// cursors on their measurements when new ones arrive; every other window moves them on by one.
int GetModalEditFlag();
void SetModalEditFlag(int value);

// Sets the flag to 1 for its lifetime and back to 0 after.
class ScopedModalEdit {
public:
    ScopedModalEdit() { SetModalEditFlag(1); }
    ~ScopedModalEdit() { SetModalEditFlag(0); }
    ScopedModalEdit(const ScopedModalEdit&) = delete;
    ScopedModalEdit& operator=(const ScopedModalEdit&) = delete;
};
