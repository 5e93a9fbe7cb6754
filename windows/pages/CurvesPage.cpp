/*
 * Edits the curves of one axis, or the numeric window's columns, through a list of curve entries
 * and a set of combos that show one working copy, editedCurve_. Selecting a row copies its entry
 * into editedCurve_, and UpdateCurveControls(false) pushes that copy into the combos. A user
 * change in a combo runs UpdateCurveControls(true), which writes the combos into editedCurve_ and
 * then into the selected row. SetSettings must come before the dialog starts, because OnInitDialog
 * and ExchangeCurves dereference settings_. Signal blockers around the code's own changes keep
 * these two directions from triggering each other.
 */
#include "CurvesPage.h"

#include "ColorComboBox.h"
#include "CurrentSequence.h"
#include "CurveColors.h"
#include "CurveListBox.h"
#include "DataComboBox.h"
#include "PenStyleCombo.h"
#include "WindowChannelForm.h"
#include "WindowSettings.h"

#include <QColorDialog>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace {

// Colour numbers double as combo indices, so the user colour sits at the item whose index is
// CurveEntry::UserColorNum; that item exists only while the edited curve uses a user colour.
constexpr int UserColorItem = CurveEntry::UserColorNum;

// The channel's units in code order.
void FillChannelUnits(QComboBox& combo, int channel) {
    // Clearing first means a channel switch replaces the old units instead of appending to them;
    // the unit index then counts from 0 in this order.
    combo.clear();
    for (const std::string& name : GetWindowChannelForm().UnitNames(channel)) {
        combo.addItem(QString::fromStdString(name));
    }
}

} // namespace

CurvesPage::CurvesPage(int templateId, const QString& caption, bool graphic)
    : PropertyPage(templateId, caption), graphic_(graphic) {}

void CurvesPage::SetSettings(WindowSettings& settings, int axis) {
    settings_ = &settings;
    axis_ = axis;
}

// All controls are parented to the page. The colour combo, the style combo and Define exist only
// on the graphic form; otherwise color_ and style_ stay null, which is why later code checks
// IsGraphic before touching them.
void CurvesPage::CreateCurveControls(QGridLayout& setup, QGridLayout& list) {
    gas_ = new CDataComboBox(this);
    unit_ = new QComboBox(this);
    list_ = new CCurveListBox(this);
    auto* addNew = new QPushButton(QStringLiteral("&Add New"), this);
    auto* insert = new QPushButton(QStringLiteral("&Insert Before"), this);
    auto* remove = new QPushButton(QStringLiteral("Re&move"), this);

    // Each call appends a row, with the label in column 0 and the control in column 1; setBuddy
    // lets the label's & mnemonic focus the control.
    auto addRow = [&setup](const QString& label, QWidget* control) {
        const int row = setup.rowCount();
        auto* caption = new QLabel(label, control->parentWidget());
        caption->setBuddy(control);
        setup.addWidget(caption, row, 0);
        setup.addWidget(control, row, 1);
    };
    addRow(QString::fromStdString(GetWindowChannelForm().ChannelCaption()), gas_);
    addRow(QStringLiteral("Select &unit:"), unit_);
    Bind(GasCombo, gas_);
    Bind(UnitCombo, unit_);
    if (IsGraphic()) {
        color_ = new CColorComboBox(this);
        style_ = new CPenStyleCombo(this);
        auto* define = new QPushButton(QStringLiteral("&Define..."), this);
        addRow(QStringLiteral("Select &colour:"), color_);
        // Define goes beside the colour combo, on the row addRow has just added (rowCount() - 1).
        setup.addWidget(define, setup.rowCount() - 1, 2);
        addRow(QStringLiteral("Select &style:"), style_);
        Bind(ColorCombo, color_);
        Bind(StyleCombo, style_);
        Bind(DefineColor, define);
        connect(color_, &QComboBox::activated, this, [this] { UpdateCurveControls(true); });
        connect(style_, &QComboBox::activated, this, [this] { UpdateCurveControls(true); });
        connect(define, &QPushButton::clicked, this, [this] { OnDefineColor(); });
    }
    setup.setColumnStretch(1, 1);
    // The stretch on the empty row below the last control keeps the rows packed at the top.
    setup.setRowStretch(setup.rowCount(), 1);

    auto* listLabel =
        new QLabel(IsGraphic() ? QStringLiteral("All &Curves:") : QStringLiteral("All &Columns:"), this);
    listLabel->setBuddy(list_);
    list.addWidget(listLabel, 0, 0, 1, 3);
    list.addWidget(list_, 1, 0, 1, 3);
    list.addWidget(addNew, 2, 0);
    list.addWidget(insert, 2, 1);
    list.addWidget(remove, 2, 2);
    Bind(CurveList, list_);
    Bind(AddNew, addNew);
    Bind(InsertBefore, insert);
    Bind(Remove, remove);

    // activated fires only on a user's choice, not on setCurrentIndex, so the programmatic
    // selections in UpdateCurveControls(false) do not write back.
    connect(unit_, &QComboBox::activated, this, [this] { UpdateCurveControls(true); });
    connect(gas_, &QComboBox::activated, this, [this] { OnGasChanged(); });
    // currentRowChanged also fires on programmatic changes, which is why SelectListItem and the
    // list edits block the list's signals.
    connect(list_, &QListWidget::currentRowChanged, this, [this] { OnCurveSelected(); });
    connect(addNew, &QPushButton::clicked, this, [this] { OnAddNewCurve(); });
    connect(insert, &QPushButton::clicked, this, [this] { OnInsertCurve(); });
    connect(remove, &QPushButton::clicked, this, [this] { OnRemoveCurve(); });
}

void CurvesPage::OnInitDialog() {
    if (IsGraphic()) {
        // The style combo draws its samples in the edited curve's colour, so it gets a pointer to
        // this member before any painting.
        style_->SetStyleCurve(&editedCurve_);
        color_->AddStandardColors();
        style_->AddPenStyles();
    }
    PropertyPage::OnInitDialog();
    const SequenceSettings& sequence = GetCurrentSequence().Settings();
    // NewEntry copies this context into every new curve.
    editedCurve_.SetContext(&sequence, settings_);
    for (const ChannelChoice& choice : GetWindowChannelForm().ChannelChoices()) {
        gas_->AddStringWithData(QString::fromStdString(choice.text), choice.channel);
    }
    // The list's signals are blocked here, so OnCurveSelected does not run, and the combos show
    // editedCurve_ as it stands after the base initialisation.
    SelectListItem(0);
    const QSignalBlocker blocker(gas_);
    // No gas is chosen when the channel list is empty.
    gas_->setCurrentIndex(gas_->count() > 0 ? 0 : -1);
    UpdateCurveControls(false);
}

bool CurvesPage::OnSetActive() {
    // Each activation selects the first row, if there is one, and loads it into the combos.
    SelectListItem(0);
    OnCurveSelected();
    return true;
}

CurveEntry CurvesPage::NewEntry() const {
    // A new curve starts from the channel, unit, colour and style currently shown; its context is
    // then set to the current sequence and these settings.
    CurveEntry entry(editedCurve_);
    entry.SetContext(&GetCurrentSequence().Settings(), settings_);
    return entry;
}

void CurvesPage::ExchangeCurves(DataExchange& dx) {
    // Loading rebuilds the list from this axis's curves in settings order, with the list blocked
    // so OnCurveSelected does not fire for each row; editedCurve_ serves as the staging copy for
    // each entry.
    if (dx.IsLoading()) {
        const QSignalBlocker blocker(list_);
        list_->clear();
        for (const CurveEntry& curve : settings_->Curves()) {
            if (curve.GetAxis() == axis_) {
                editedCurve_ = curve;
                list_->AddEntry(editedCurve_);
            }
        }
        return;
    }
    // The rows are copied now; the queued write uses this snapshot, not the list.
    std::vector<CurveEntry> entries;
    for (int i = 0; i < list_->count(); ++i) {
        entries.push_back(list_->Entry(i));
    }
    dx.Store([this, entries = std::move(entries)] {
        std::vector<CurveEntry>& curves = settings_->Curves();
        // Only this axis's curves are removed and the page's rows are appended. For example,
        // settings with curves on axes 0, 1, 0 and an axis-0 page holding rows A and B end as 1,
        // A, B.
        std::erase_if(curves, [this](const CurveEntry& curve) { return curve.GetAxis() == axis_; });
        for (const CurveEntry& entry : entries) {
            curves.push_back(entry);
            // The context is set on the element inside the vector, pointing it at settings_ while
            // keeping the entry's own sequence settings.
            curves.back().SetContext(entry.GetSequenceSettings(), settings_);
        }
    });
}

void CurvesPage::SelectListItem(int index) {
    const QSignalBlocker blocker(list_);
    // An index past the end, such as 0 on an empty list, clears the selection instead.
    list_->setCurrentRow(index < list_->count() ? index : -1);
}

void CurvesPage::SelectUnit(int unit) {
    const QSignalBlocker blocker(unit_);
    unit_->setCurrentIndex(unit < unit_->count() ? unit : -1);
}

void CurvesPage::UpdateCurveControls(bool saving) {
    // The saving direction goes from the combos into editedCurve_ and then into the selected row;
    // the other direction goes from editedCurve_ into the combos, with each combo's signals
    // blocked.
    if (saving) {
        // With nothing chosen in a combo the curve keeps what it had; only the column page takes
        // filter 0 for no gas.
        if (gas_->currentIndex() >= 0 || !IsGraphic()) {
            editedCurve_.SetFilter(gas_->GetSelData());
        }
        if (unit_->currentIndex() >= 0) {
            editedCurve_.SetUnit(unit_->currentIndex());
        }
        if (IsGraphic()) {
            if (color_->currentIndex() >= 0) {
                editedCurve_.SetColorNum(color_->currentIndex());
            }
            if (style_->currentIndex() >= 0) {
                editedCurve_.SetPenStyle(style_->currentIndex());
            }
            // The style samples take the curve's colour, so they are repainted after a possible
            // colour change.
            style_->update();
        }
        // With no row selected, the change stays in editedCurve_ only, and the next Add New or
        // Insert Before copies it.
        if (const int selected = list_->currentRow(); selected >= 0) {
            list_->SetEntry(selected, editedCurve_);
        }
        return;
    }
    // The unit list depends on the channel, so it is refilled before the unit is selected; a unit
    // index beyond the new list leaves no unit chosen.
    FillChannelUnits(*unit_, editedCurve_.GetFilter());
    SelectUnit(editedCurve_.GetUnit());
    {
        const QSignalBlocker blocker(gas_);
        gas_->SelectData(editedCurve_.GetFilter());
    }
    if (!IsGraphic()) {
        return;
    }
    const QSignalBlocker colorBlocker(color_);
    const QSignalBlocker styleBlocker(style_);
    // The user-colour item is kept in step with the curve: it is updated or appended when the
    // curve uses a user colour, and removed otherwise.
    if (editedCurve_.GetColorNum() == CurveEntry::UserColorNum) {
        if (color_->count() > UserColorItem) {
            color_->setItemData(UserColorItem, QVariant::fromValue(editedCurve_.GetUserColor()));
        } else {
            color_->AddColor(editedCurve_.GetUserColor());
        }
        color_->setCurrentIndex(UserColorItem);
    } else {
        if (color_->count() > UserColorItem) {
            color_->removeItem(UserColorItem);
        }
        // A colour number beyond the items leaves no colour selected.
        color_->setCurrentIndex(editedCurve_.GetColorNum() < color_->count() ? editedCurve_.GetColorNum()
                                                                             : -1);
    }
    style_->setCurrentIndex(editedCurve_.GetPenStyle() < style_->count() ? editedCurve_.GetPenStyle() : -1);
    color_->update();
    style_->update();
}

void CurvesPage::OnCurveSelected() {
    // With no row selected, the combos show editedCurve_ unchanged.
    if (const int selected = list_->currentRow(); selected >= 0) {
        editedCurve_ = list_->Entry(selected);
    }
    UpdateCurveControls(false);
}

void CurvesPage::OnAddNewCurve() {
    CurveEntry entry = NewEntry();
    // Only the graphic form sets the axis and selects the new row; the column page keeps its
    // current selection and combos.
    if (IsGraphic()) {
        entry.SetAxis(axis_);
    }
    int index = 0;
    {
        const QSignalBlocker blocker(list_);
        // AddEntry returns the new row's index, which is then selected.
        index = list_->AddEntry(entry);
    }
    if (IsGraphic()) {
        SelectListItem(index);
        OnCurveSelected();
    }
}

void CurvesPage::OnInsertCurve() {
    // The new entry goes in at the selected row and pushes that row down. With row 2 selected, the
    // graphic form then selects the new entry at 2, and the column page selects the old entry, now
    // at 3. The selection is blocked, so the combos are not reloaded.
    const int selected = list_->currentRow();
    if (selected < 0) {
        return;
    }
    {
        const QSignalBlocker blocker(list_);
        list_->InsertEntry(selected, NewEntry());
    }
    SelectListItem(IsGraphic() ? selected : selected + 1);
}

void CurvesPage::OnRemoveCurve() {
    const int selected = list_->currentRow();
    if (selected < 0) {
        return;
    }
    {
        const QSignalBlocker blocker(list_);
        list_->RemoveEntry(selected);
    }
    // The row above the removed one is selected, or row 0 when the first row was removed (for
    // example, removing row 3 selects row 2); an emptied list leaves no selection. editedCurve_ is
    // not reloaded.
    SelectListItem(std::max(0, selected - 1));
}

void CurvesPage::OnGasChanged() {
    // The first save stores the new channel in editedCurve_ and the selected row. The unit list is
    // then rebuilt for that channel, the channel form picks the unit item from the old unit, and
    // the second save writes that unit.
    UpdateCurveControls(true);
    FillChannelUnits(*unit_, editedCurve_.GetFilter());
    SelectUnit(GetWindowChannelForm().UnitItemAfterChannelChange(editedCurve_.GetFilter(),
                                                                 editedCurve_.GetUnit(), IsGraphic()));
    UpdateCurveControls(true);
}

void CurvesPage::OnDefineColor() {
    // The dialog starts at the curve's current colour; colours are held as BGR values and
    // converted in both directions. Cancel gives an invalid colour and changes nothing.
    const QColor chosen = QColorDialog::getColor(ColorFromBgr(editedCurve_.GetColor()), this,
                                                 QStringLiteral("Color"), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid()) {
        return;
    }
    editedCurve_.SetUserColor(BgrFromColor(chosen));
    // Refreshing the combos first makes the user-colour item exist and be selected, so the
    // following save writes UserColorItem as the curve's colour number.
    UpdateCurveControls(false);
    // The selected curve takes the colour at once, as it takes one picked from the list.
    UpdateCurveControls(true);
}
