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
