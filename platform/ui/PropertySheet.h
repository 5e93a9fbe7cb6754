#pragma once

#include "Dialog.h"

#include <memory>
#include <vector>

class PropertyPage;
class QPushButton;
class QStackedWidget;
class QTabBar;

// A modal sheet of property pages with the buttons OK (1), Cancel (2), Apply (12321) and Help (9).
// Pages are created when first activated and validated when left: a page that fails its
// validation stays active. OK saves the active page and ends the sheet with DialogResult::Ok
// only when that succeeds; Cancel ends it at once (values that left pages already wrote stay).
// The Apply button starts disabled, is enabled by a page's SetModified, and may be hidden or
// given another text (ApplyButton); Help is hidden until HelpButton shows it.
class PropertySheet : public Dialog {
public:
    static constexpr int ApplyId = 12321;
    static constexpr int HelpId = 9;

    explicit PropertySheet(const QString& caption, QWidget* parent = nullptr, int startPage = 0);
    ~PropertySheet() override;

    // Adds a page that the caller owns (usually a member of the derived sheet).
    void AddPage(PropertyPage& page);
    // Adds a page that the sheet owns.
    void AddPage(std::unique_ptr<PropertyPage> page);

    int PageCount() const { return int(pages_.size()); }
    PropertyPage* Page(int index) const;
    int ActiveIndex() const { return active_; }
    PropertyPage* ActivePage() const { return Page(active_); }

    // Leaves the active page (which validates it) and activates the page with the index; false
    // when the active page refused to be left or the index is out of range.
    bool SetActivePage(int index);

    QPushButton* ApplyButton() const { return applyButton_; }
    QPushButton* HelpButton() const { return helpButton_; }

    void done(int result) override;

protected:
    void CreateControls() override;
    void OnInitDialog() override;
    void OnOK() override;
    // Apply: the active page saves its values.
    virtual void OnApply();
    // Called once as the sheet closes, while its pages still exist.
    virtual void OnDestroyWindow() {}

private:
    friend class PropertyPage;
    void OnPageModified(bool modified);
    void ForgetPage(PropertyPage* page);
    void AddTab(PropertyPage& page);
    void OnTabChanged(int index);

    int startPage_;
    std::vector<PropertyPage*> pages_;
    std::vector<std::unique_ptr<PropertyPage>> ownedPages_;
    int active_ = -1;
    bool closed_ = false;
    QTabBar* tabs_ = nullptr;
    QStackedWidget* stack_ = nullptr;
    QPushButton* applyButton_ = nullptr;
    QPushButton* helpButton_ = nullptr;
};
