#pragma once

#include <QDialog>
#include <QFont>
#include <optional>

class QCheckBox;
class QFontComboBox;
class QLabel;
class QListWidget;

// The Font dialog of a program whose windows take only a range of sizes: the font families, Bold
// and Italic, a list of exactly the sizes from the smallest to the largest (points) and a
// preview. A starting size outside the range selects the nearest size of the list.
class LimitedFontDialog : public QDialog {
public:
    LimitedFontDialog(const QFont& initial, int smallestPoints, int largestPoints, QWidget* parent = nullptr);

    QFont SelectedFont() const;
    QListWidget* SizeList() const { return sizes_; }

    // Runs the dialog; empty when the user cancels.
    static std::optional<QFont> GetFont(const QFont& initial, int smallestPoints, int largestPoints,
                                        QWidget* parent);

private:
    void UpdatePreview();

    QFontComboBox* families_;
    QCheckBox* bold_;
    QCheckBox* italic_;
    QListWidget* sizes_;
    QLabel* preview_;
};
