/*
 * Runs a tabbed sheet: a tab bar and a stacked widget show the pages, and pages_ holds every page
 * in order, whether the caller or ownedPages_ owns it. Pages added before CreateControls get their
 * tabs there; later ones get them at once. Each change of page goes through SetActivePage, which
 * asks the current page to validate and creates the next one on its first visit. Pages and sheet
 * hold raw pointers to each other, and whichever is destroyed first cuts the link.
 */
#include "PropertySheet.h"

#include "PropertyPage.h"
#include "StandardCommands.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>

PropertySheet::PropertySheet(const QString& caption, QWidget* parent, int startPage)
    : Dialog(0, parent), startPage_(startPage) {
    setWindowTitle(caption);
}

PropertySheet::~PropertySheet() {
    // Pages owned elsewhere may be destroyed before the stack; take them out of it first.
    for (PropertyPage* page : pages_) {
        // stack_ stays null when the sheet was never shown.
        if (stack_ != nullptr) {
            stack_->removeWidget(page);
        }
        // Unparented so the QWidget base does not delete caller-owned pages with the stack;
        // sheet-owned pages are deleted by ownedPages_ instead.
        page->setParent(nullptr);
        // A page that outlives the sheet then skips ForgetPage on the dead sheet.
        page->sheet_ = nullptr;
    }
}

void PropertySheet::AddPage(PropertyPage& page) {
    page.sheet_ = this;
    pages_.push_back(&page);
    if (stack_ != nullptr) {
        AddTab(page);
    }
}

void PropertySheet::AddPage(std::unique_ptr<PropertyPage> page) {
    AddPage(*page);
    // Moving the unique_ptr leaves the page where it is, so the pointer just stored in pages_
    // stays valid.
    ownedPages_.push_back(std::move(page));
}

PropertyPage* PropertySheet::Page(int index) const {
    // Out of range gives null, as for active_ -1 before any page is activated.
    return index >= 0 && index < PageCount() ? pages_[std::size_t(index)] : nullptr;
}

void PropertySheet::CreateControls() {
    tabs_ = new QTabBar(this);
    stack_ = new QStackedWidget(this);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    applyButton_ = new QPushButton(QStringLiteral("&Apply"), this);
    helpButton_ = new QPushButton(QStringLiteral("Help"), this);
    ok->setDefault(true);
    // Stays disabled until some page calls SetModified.
    applyButton_->setEnabled(false);
    helpButton_->hide();
    Bind(DialogResult::Ok, ok);
    Bind(DialogResult::Cancel, cancel);
    Bind(ApplyId, applyButton_);
    Bind(HelpId, helpButton_);
    connect(applyButton_, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(helpButton_, &QPushButton::clicked, this, [this] { OnHelp(); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(applyButton_);
    buttons->addWidget(helpButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addWidget(stack_);
    layout->addLayout(buttons);

    for (PropertyPage* page : pages_) {
        AddTab(*page);
    }
    // AddTab blocks the bar's signals as well, so adding tabs never activates a page on its own.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int index) { OnTabChanged(index); });
    // Ctrl+Tab and Ctrl+Shift+Tab (or Ctrl+PgDown and Ctrl+PgUp) turn the pages.
    const auto turn = [this](int step) {
        if (PageCount() > 0) {
            // Adding PageCount keeps the sum non-negative: with 3 pages, page 0 and step -1 give
            // (0 - 1 + 3) % 3 = 2, the last page.
            SetActivePage((active_ + step + PageCount()) % PageCount());
        }
    };
    for (const QKeySequence& next :
         {QKeySequence(Qt::CTRL | Qt::Key_Tab), QKeySequence(Qt::CTRL | Qt::Key_PageDown)}) {
        connect(new QShortcut(next, this), &QShortcut::activated, this, [turn] { turn(1); });
    }
    for (const QKeySequence& previous :
         {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), QKeySequence(Qt::CTRL | Qt::Key_PageUp)}) {
        connect(new QShortcut(previous, this), &QShortcut::activated, this, [turn] { turn(-1); });
    }
}

void PropertySheet::AddTab(PropertyPage& page) {
    // Adding the first tab emits currentChanged(0), which would otherwise activate a page before
    // OnInitDialog.
    const QSignalBlocker blocker(tabs_);
    tabs_->addTab(page.Caption());
    stack_->addWidget(&page);
}

void PropertySheet::OnInitDialog() {
    // A start page out of range falls back to the first page; with no pages at all, none becomes
    // active.
    if (!SetActivePage(startPage_)) {
        SetActivePage(0);
    }
}

bool PropertySheet::SetActivePage(int index) {
    PropertyPage* next = Page(index);
    if (next == nullptr) {
        return false;
    }
    // Choosing the active tab again does not validate the page again.
    if (index == active_) {
        return true;
    }
    // A click has already moved the tab bar, so a refusal moves it back, with signals blocked so
    // that this does not re-enter.
    if (PropertyPage* current = ActivePage(); current != nullptr && !current->OnKillActive()) {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(active_);
        return false;
    }
    active_ = index;
    // Before the controls exist, only the index is recorded.
    if (tabs_ != nullptr) {
        const QSignalBlocker blocker(tabs_);
        tabs_->setCurrentIndex(index);
        stack_->setCurrentWidget(next);
    }
    // Built on its first visit only; the result of OnSetActive is not checked.
    next->Create();
    next->OnSetActive();
    return true;
}

void PropertySheet::OnTabChanged(int index) {
    SetActivePage(index);
}

void PropertySheet::OnOK() {
    PropertyPage* current = ActivePage();
    // With no active page the sheet ends at once; otherwise it ends only when the page validates.
    if (current == nullptr || current->OnKillActive()) {
        EndDialog(DialogResult::Ok);
    }
}

void PropertySheet::OnApply() {
    if (PropertyPage* current = ActivePage()) {
        // The page saves its values; the Apply button keeps its state.
        current->OnKillActive();
    }
}

void PropertySheet::OnPageModified(bool modified) {
    if (applyButton_ != nullptr) {
        // The last call wins: SetModified(false) from any page disables Apply, even while another
        // page holds changes.
        applyButton_->setEnabled(modified);
    }
}

void PropertySheet::ForgetPage(PropertyPage* page) {
    // Called from a page's destructor, so pages_ keeps no pointer to a destroyed page.
    std::erase(pages_, page);
}

void PropertySheet::done(int result) {
    // done may run more than once; OnDestroyWindow runs only the first time, before Dialog::done,
    // while the pages still exist.
    if (!closed_) {
        closed_ = true;
        OnDestroyWindow();
    }
    Dialog::done(result);
}
