#pragma once

// Set while the online User Event dialog or the cursor window's read-only settings sheet runs
// modally. The graphic and numeric windows no longer read it: they leave their cursors on their
// measurements when new ones arrive, whether it is set or not.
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
