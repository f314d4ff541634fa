#include <Text/TextToolBarLayout.hpp>

#include <algorithm>
#include <cmath>

namespace text {

namespace {

constexpr int doneTrailingInset = 8;
constexpr int topRowInset = 4;
constexpr int bottomRowInset = 6;
constexpr int fontButtonLeadingInTwoRows = 8;
// The gaps before the font button and before Done, in gaps between the groups.
constexpr double wideGap = 2.5;

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

QRect centredAt(double x, double centreY, int width, int height)
{
    return QRect(rounded(x), rounded(centreY - height / 2.0), width, height);
}

} // namespace

TextToolBarLayout textToolBarLayout(QSize bar, bool twoRows, int fontButtonWidth, QSize stepperSize)
{
    const int alignmentWidth = alignmentControlMinimumWidth;
    const double width = bar.width();
    // What the font button's row leaves it when every gap is empty.
    const double room = twoRows
        ? width - fontButtonLeadingInTwoRows - colorGroupWidth - doneButtonWidth - doneTrailingInset
        : width - doneTrailingInset - doneButtonWidth - sizeGroupWidth - colorGroupWidth - alignmentWidth;
    const int fontWidth = std::max(fontButtonMinimumWidth, std::min(fontButtonWidth, static_cast<int>(room)));
    TextToolBarLayout layout;
    double fontX = 0;
    double sizeX = 0;
    double colorX = 0;
    double alignmentX = 0;
    double topCentre = 0;
    double bottomCentre = 0;
    if (twoRows) {
        // Top: 8, font, gap, colours, gap, Done, 8. Bottom: gap, sizes, gap, alignment, gap.
        const double topGap
            = std::max(0.0, (width - fontButtonLeadingInTwoRows - fontWidth - colorGroupWidth - doneButtonWidth
                                - doneTrailingInset)
                    / 2.0);
        fontX = fontButtonLeadingInTwoRows;
        colorX = fontX + fontWidth + topGap;
        topCentre = topRowInset + fontButtonHeight / 2.0;
        const double bottomGap = std::max(0.0, (width - sizeGroupWidth - alignmentWidth) / 3.0);
        sizeX = bottomGap;
        alignmentX = sizeX + sizeGroupWidth + bottomGap;
        bottomCentre = bar.height() - bottomRowInset - sizeGroupHeight / 2.0;
    } else {
        const double gap = std::max(0.0,
            (width - doneTrailingInset - doneButtonWidth - fontWidth - sizeGroupWidth - colorGroupWidth
                - alignmentWidth)
                / (3 + 2 * wideGap));
        fontX = wideGap * gap;
        sizeX = fontX + fontWidth + gap;
        colorX = sizeX + sizeGroupWidth + gap;
        alignmentX = colorX + colorGroupWidth + gap;
        topCentre = bar.height() / 2.0;
        bottomCentre = topCentre;
    }
    layout.fontButton = centredAt(fontX, topCentre, fontWidth, fontButtonHeight);
    layout.colorGroup = centredAt(colorX, topCentre, colorGroupWidth, colorButtonSide);
    layout.doneButton = centredAt(width - doneTrailingInset - doneButtonWidth, topCentre, doneButtonWidth,
        doneButtonHeight);
    layout.sizeGroup = centredAt(sizeX, bottomCentre, sizeGroupWidth, sizeGroupHeight);
    layout.alignmentControl = centredAt(alignmentX, bottomCentre, alignmentWidth, alignmentControlHeight);

    const int labelWidth = sizeGroupWidth - sizeGroupSpacing - stepperSize.width();
    layout.fontSizeLabel = QRect(layout.sizeGroup.topLeft(), QSize(labelWidth, sizeGroupHeight));
    layout.fontSizeStepper = centredAt(layout.sizeGroup.left() + labelWidth + sizeGroupSpacing,
        layout.sizeGroup.top() + sizeGroupHeight / 2.0, stepperSize.width(), stepperSize.height());
    // Equal spacing: one button at each end of the group.
    layout.textColorButton = QRect(layout.colorGroup.topLeft(), QSize(colorButtonSide, colorButtonSide));
    layout.fillColorButton = QRect(layout.colorGroup.right() + 1 - colorButtonSide, layout.colorGroup.top(),
        colorButtonSide, colorButtonSide);
    return layout;
}

} // namespace text
