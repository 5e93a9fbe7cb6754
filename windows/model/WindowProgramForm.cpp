/*
 * Keeps one process-wide form, which is default-constructed on first use and replaced whole by
 * each install, and runs a window's properties sheet through it.
 */
#include "WindowProgramForm.h"

namespace {

WindowProgramForm& InstalledForm() {
    static WindowProgramForm form;
    return form;
}

} // namespace

const WindowProgramForm& GetWindowProgramForm() {
    return InstalledForm();
}

void InstallWindowProgramForm(WindowProgramForm form) {
    InstalledForm() = std::move(form);
}

int RunWindowPropertiesSheet(WindowKind kind, WindowSettings& settings, QWidget* parent, bool newWindow,
                             const std::function<int()>& sharedSheet) {
    const WindowProgramForm::PropertiesSheet& programSheet = GetWindowProgramForm().propertiesSheet;
    // An empty propertiesSheet function falls back to the shared sheet.
    return programSheet ? programSheet(kind, settings, parent, newWindow) : sharedSheet();
}
