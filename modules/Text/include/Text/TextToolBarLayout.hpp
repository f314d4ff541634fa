#pragma once

#include <QRect>
#include <QSize>

namespace text {

// Where the text tool bar's controls sit in a bar of the given size. One row: a wide gap, the font button, the
// size group, the colour group and the alignment control at equal gaps, a wide gap (two and a half times the
// others), Done 8 from the trailing edge, all centred vertically. Two rows: the font button, the colour group
// and Done along the top, the colour group centred in the gap between; the size group and the alignment
// control along the bottom at equal gaps before, between and after.
struct TextToolBarLayout {
    QRect fontButton;
    QRect sizeGroup;
    QRect fontSizeLabel;
    QRect fontSizeStepper;
    QRect colorGroup;
    QRect textColorButton;
    QRect fillColorButton;
    QRect alignmentControl;
    QRect doneButton;
};

inline constexpr int fontButtonMinimumWidth = 196;
inline constexpr int fontButtonHeight = 36;
inline constexpr int sizeGroupWidth = 158;
inline constexpr int sizeGroupHeight = 32;
inline constexpr int sizeGroupSpacing = 8;
inline constexpr int colorButtonSide = 36;
inline constexpr int colorGroupWidth = 80;
inline constexpr int alignmentControlMinimumWidth = 165;
inline constexpr int alignmentControlHeight = 30;
inline constexpr int doneButtonWidth = 44;
inline constexpr int doneButtonHeight = 40;

// `fontButtonWidth` is the width the font button's title asks for: the button is never narrower than its minimum
// and grows with its title as far as the bar leaves room. The stepper keeps its own size, centred in the size
// group after the label, which takes the rest of the group.
[[nodiscard]] TextToolBarLayout textToolBarLayout(QSize bar, bool twoRows, int fontButtonWidth, QSize stepperSize);

} // namespace text
