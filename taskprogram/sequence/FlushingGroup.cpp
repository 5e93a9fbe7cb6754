/*
 * Builds the "Flushing" group box on a page and binds its parts to the control map, then attaches
 * and limits the spin edits, and moves values between the controls and a Values record. Create
 * must run before Init, Validate, Get or Set, because it makes the edits these methods use. The
 * auto radio is added first and the fixed-time radio second, so index 0 of the radio group means
 * auto and index 1 means fixed time.
 */
#include "FlushingGroup.h"

#include "ControlMap.h"
#include "FloatEdit.h"
#include "IntEdit.h"
#include "SystemDatabase.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

namespace {

constexpr int NumberBetween = 156;

} // namespace

QGroupBox* FlushingGroup::Create(QWidget* page, ControlMap& controls, int tubeMessageId) {
    tubeLength_ = new CFloatEdit(page);
    // The chamber edit is given NumberBetween as its message id, while the tube edit gets the id
    // the caller passes.
    chamber_ = new CIntEdit(NumberBetween, page);
    tube_ = new CIntEdit(tubeMessageId, page);

    auto* box = new QGroupBox(QStringLiteral("Flushing"), page);
    auto* autoFlush = new QRadioButton(QStringLiteral("A&uto:"), box);
    auto* fixedFlush = new QRadioButton(QStringLiteral("&Fixed Time:"), box);
    mode_.Add(autoFlush);
    mode_.Add(fixedFlush);
    lengthUnit_ = new QLabel(box);
    auto* grid = new QGridLayout(box);
    grid->addWidget(autoFlush, 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Tube Length:"), box), 0, 1);
    grid->addLayout(tubeLength_->MakeRow(), 0, 2);
    grid->addWidget(lengthUnit_, 0, 3);
    grid->addWidget(fixedFlush, 1, 0);
    grid->addWidget(new QLabel(QStringLiteral("Chamber:"), box), 1, 1);
    grid->addLayout(chamber_->MakeRow(), 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("s"), box), 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Tube:"), box), 2, 1);
    grid->addLayout(tube_->MakeRow(), 2, 2);
    grid->addWidget(new QLabel(QStringLiteral("s"), box), 2, 3);
    grid->setColumnStretch(4, 1);

    controls.Bind(Group, box);
    controls.Bind(AutoRadio, autoFlush);
    controls.Bind(FixedRadio, fixedFlush);
    controls.Bind(LengthUnitText, lengthUnit_);
    return box;
}

void FlushingGroup::Init(ControlMap& controls) {
    SubclassEditSpin(controls, *tubeLength_, TubeLengthEdit, TubeLengthSpin);
    tubeLength_->SetRange(0.0f, 99.0f);
    SubclassEditSpin(controls, *chamber_, ChamberEdit, ChamberSpin);
    chamber_->SetRange(2, 60);
    SubclassEditSpin(controls, *tube_, TubeEdit, TubeSpin);
    tube_->SetRange(0, 120);
    // Together with the 0-120 range, this leaves 0 or 3 to 120 seconds as valid tube times.
    tube_->SetExcludedRange(1, 2);
    ShowLengthUnit();
}

void FlushingGroup::ShowLengthUnit() {
    const QString name = QString::fromStdString(GetSystemDatabase().GetLengthUnitName());
    // Setting the text only when it differs means repeated calls, such as those from the sampling
    // page's paint handler, change nothing while the unit stays the same.
    if (lengthUnit_->text() != name) {
        lengthUnit_->setText(name);
    }
}

void FlushingGroup::Validate(DataExchange& dx) {
    tubeLength_->ValidateFloat(dx);
    chamber_->ValidateInt(dx);
    tube_->ValidateInt(dx);
}

FlushingGroup::Values FlushingGroup::Get() const {
    // Checked() returns 1 only for the second radio added, the fixed-time one.
    return {tubeLength_->GetFloat(), chamber_->GetInt(), tube_->GetInt(), mode_.Checked() == 1};
}

void FlushingGroup::Set(const Values& values) {
    // Index 1 selects fixed time and index 0 selects auto, matching the order in which Create
    // added them.
    mode_.SetChecked(values.fixedTime ? 1 : 0);
    tubeLength_->SetFloat(values.tubeLength);
    chamber_->SetInt(values.chamberTime);
    tube_->SetInt(values.tubeTime);
}
