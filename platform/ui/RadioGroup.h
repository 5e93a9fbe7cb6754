#pragma once

#include <QButtonGroup>
#include <QRadioButton>
#include <initializer_list>
#include <memory>
#include <vector>

// Radio buttons that form one choice, addressed by position: the first button is 0. No button
// checked is -1.
class RadioGroup {
public:
    RadioGroup();
    RadioGroup(std::initializer_list<QRadioButton*> buttons);

    void Add(QRadioButton* button);
    int Checked() const;
    void SetChecked(int position);
    int Size() const { return int(buttons_.size()); }
    QRadioButton* Button(int position) const { return buttons_.at(std::size_t(position)); }

private:
    std::unique_ptr<QButtonGroup> group_;
    std::vector<QRadioButton*> buttons_;
};
