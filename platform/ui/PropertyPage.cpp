/*
 * Ties a page to its sheet: the page reports changes and its own destruction to the sheet, and
 * builds its controls only once, when first activated.
 */
#include "PropertyPage.h"

#include "PropertySheet.h"

PropertyPage::PropertyPage(int templateId, const QString& caption)
    : templateId_(templateId), caption_(caption) {}

PropertyPage::~PropertyPage() {
    if (sheet_ != nullptr) {
        sheet_->ForgetPage(this);
    }
}

bool PropertyPage::UpdateData(bool saving) {
    return RunDataExchange(saving, [this](DataExchange& dx) { DoDataExchange(dx); });
}

void PropertyPage::SetModified(bool modified) {
    if (sheet_ != nullptr) {
        sheet_->OnPageModified(modified);
    }
}

void PropertyPage::Create() {
    // Reactivating a created page keeps its controls and values and does not run OnInitDialog
    // again.
    if (created_) {
        return;
    }
    created_ = true;
    CreateControls();
    OnInitDialog();
}
