#pragma once

// The common base of everything a graph is drawn from: a layout value and a line height (a
// legend's row height), both -1 until set.
class GraphElement {
public:
    virtual ~GraphElement() = default;

    virtual int GetLayoutValue() const { return layoutValue_; }
    virtual int GetLineHeight() const { return lineHeight_; }
    virtual void SetLayoutValue(int value) { layoutValue_ = value; }
    virtual void SetLineHeight(int height) { lineHeight_ = height; }

private:
    int layoutValue_ = -1;
    int lineHeight_ = -1;
};

// An axis: the size of its labels (the text height of a value axis, the label width of the time
// axis) and the gaps between labels and between axis and labels, in pixels of the device drawn on
// (the screen's gaps, scaled for a printer).
class GraphAxis : public GraphElement {
public:
    static constexpr int ScreenLabelGap = 3;
    static constexpr int ScreenAxisGap = 1;

    void SetLabelSize(int size) { labelSize_ = size; }
    int GetLabelSize() const { return labelSize_; }
    void SetGaps(int labelGap, int axisGap) {
        labelGap_ = labelGap;
        axisGap_ = axisGap;
    }
    int LabelGap() const { return labelGap_; }
    int AxisGap() const { return axisGap_; }

protected:
    // The distance from one label to the next, never below 1.
    int LabelPitch() const { return labelSize_ + labelGap_ > 0 ? labelSize_ + labelGap_ : 1; }

private:
    int labelSize_ = 0;
    int labelGap_ = ScreenLabelGap;
    int axisGap_ = ScreenAxisGap;
};
