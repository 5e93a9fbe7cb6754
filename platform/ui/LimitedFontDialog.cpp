/*
 * Builds a font dialog from a family combo box, Bold and Italic check boxes, a list of whole point
 * sizes and a sample label. The constructor first loads the initial font into the controls and
 * only then connects each control's change to UpdatePreview. UpdatePreview sets the sample to
 * SelectedFont, which is built from the current family, the two checks and the size stored in the
 * chosen list item. GetFont runs the dialog modally and returns that font only when the dialog is
 * accepted.
 */
#include "LimitedFontDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

LimitedFontDialog::LimitedFontDialog(const QFont& initial, int smallestPoints, int largestPoints,
                                     QWidget* parent)
    : QDialog(parent), families_(new QFontComboBox(this)),
      bold_(new QCheckBox(QStringLiteral("&Bold"), this)),
      italic_(new QCheckBox(QStringLiteral("&Italic"), this)), sizes_(new QListWidget(this)),
      preview_(new QLabel(QStringLiteral("AaBbYyZz 0123456789"), this)) {
    setWindowTitle(QStringLiteral("Font"));
    families_->setCurrentFont(initial);
    bold_->setChecked(initial.bold());
    italic_->setChecked(initial.italic());

    // A stored font is given in pixels of the screen.
    double initialPoints = initial.pointSizeF();
    // A font with no point size but a pixel size is converted through the screen's logical DPI: 16
    // px at 96 dpi gives 16 * 72 / 96 = 12 points; with neither size the smallest size is taken.
    if (initialPoints <= 0) {
        initialPoints = initial.pixelSize() > 0 ? initial.pixelSize() * 72.0 / logicalDpiY() : smallestPoints;
    }
    // The size is rounded, then pulled into the range: 13.6 becomes 14, and with a range of 8 to
    // 12 it then becomes 12.
    const int selected =
        std::clamp(static_cast<int>(std::lround(initialPoints)), smallestPoints, largestPoints);
    for (int points = smallestPoints; points <= largestPoints; ++points) {
        auto* item = new QListWidgetItem(QString::number(points), sizes_);
        // The size is stored as a number in UserRole, so SelectedFont reads it without parsing the
        // item's text.
        item->setData(Qt::UserRole, points);
        if (points == selected) {
            sizes_->setCurrentItem(item);
            sizes_->scrollToItem(item);
        }
    }
    // The list is kept to the width of four digits plus a fixed 40 pixels.
    sizes_->setMaximumWidth(sizes_->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);

    preview_->setFrameShape(QFrame::StyledPanel);
    preview_->setAlignment(Qt::AlignCenter);
    preview_->setMinimumSize(260, 70);

    auto* fontLabel = new QLabel(QStringLiteral("&Font:"), this);
    // The buddies let the &Font and &Size mnemonics move the focus to the combo box and the list.
    fontLabel->setBuddy(families_);
    auto* sizeLabel = new QLabel(QStringLiteral("&Size:"), this);
    sizeLabel->setBuddy(sizes_);
    auto* left = new QVBoxLayout;
    left->addWidget(fontLabel);
    left->addWidget(families_);
    left->addWidget(bold_);
    left->addWidget(italic_);
    left->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(sizeLabel);
    right->addWidget(sizes_);
    auto* choices = new QHBoxLayout;
    choices->addLayout(left, 1);
    choices->addLayout(right);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choices);
    layout->addWidget(new QLabel(QStringLiteral("Sample:"), this));
    layout->addWidget(preview_);
    layout->addWidget(buttons);

    connect(families_, &QFontComboBox::currentFontChanged, this, [this] { UpdatePreview(); });
    connect(bold_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(italic_, &QCheckBox::toggled, this, [this] { UpdatePreview(); });
    connect(sizes_, &QListWidget::currentRowChanged, this, [this] { UpdatePreview(); });
    UpdatePreview();
}

QFont LimitedFontDialog::SelectedFont() const {
    QFont font = families_->currentFont();
    font.setBold(bold_->isChecked());
    font.setItalic(italic_->isChecked());
    // With no current item, the size the family font already had is kept.
    if (const QListWidgetItem* size = sizes_->currentItem()) {
        font.setPointSize(size->data(Qt::UserRole).toInt());
    }
    return font;
}

void LimitedFontDialog::UpdatePreview() {
    preview_->setFont(SelectedFont());
}

std::optional<QFont> LimitedFontDialog::GetFont(const QFont& initial, int smallestPoints, int largestPoints,
                                                QWidget* parent) {
    LimitedFontDialog dialog(initial, smallestPoints, largestPoints, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.SelectedFont();
}
