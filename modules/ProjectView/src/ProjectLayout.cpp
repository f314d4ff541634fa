#include "ProjectView/ProjectLayout.hpp"

#include <algorithm>

namespace project_view {

ProjectLayoutConstants projectLayoutConstants(bool verticallyCompact, bool isExpanded)
{
    if (verticallyCompact) {
        return isExpanded ? ProjectLayoutConstants { 50, 0, -25, 48, -50, false }
                          : ProjectLayoutConstants { 60, 16, -30, 0, -60, true };
    }
    return isExpanded ? ProjectLayoutConstants { 60, 0, -30, 0, -60, false }
                      : ProjectLayoutConstants { 80, 48, -100, 20, -200, false };
}

ExpansionPlan planExpansion(std::optional<bool> current, bool wanted, bool hasToolbar, bool isFullscreen)
{
    const bool state = current.value_or(wanted);
    if (state == wanted) {
        return hasToolbar ? ExpansionPlan { { ExpansionStep::swapToolbar }, std::nullopt } : ExpansionPlan {};
    }
    const ExpansionStep move = wanted ? ExpansionStep::expand : ExpansionStep::collapse;
    if (!hasToolbar) {
        return { { move }, wanted };
    }
    if (wanted) {
        return { { ExpansionStep::expand, ExpansionStep::swapToolbar }, std::nullopt };
    }
    if (isFullscreen) {
        return { { ExpansionStep::swapToolbar }, std::nullopt };
    }
    return { { ExpansionStep::swapToolbar, ExpansionStep::collapse }, std::nullopt };
}

namespace {

constexpr double secondaryHeight = 100;
constexpr double titleInset = 8;
constexpr double titleHeight = 40;
constexpr double editGap = 16;
constexpr QSizeF editSize { 80, 38 };
constexpr double fullscreenInset = 4;
constexpr double fullscreenSide = 40;
constexpr double playSide = 72;
constexpr double playRise = 34;
constexpr double scrubberHeight = 60;
constexpr double scrubberBottomInset = 8;

} // namespace

ProjectContainerFrames projectContainerFrames(
    QSizeF size, QSizeF canvasSize, const ProjectLayoutConstants& constants, bool verticallyCompact)
{
    ProjectContainerFrames frames;
    const double spacerWidth = constants.trailingSpacerEqualWidth ? size.width() / 2 : size.width();
    frames.leadingSpacer = QRectF(0, 0, spacerWidth, size.height());
    // Required: top and bottom margins; preferred: the leading margin, then the centre offset.
    const double ratio = canvasSize.width() > 0 ? canvasSize.height() / canvasSize.width() : 1;
    const double top = constants.canvasTopMinimum;
    const double bottom = size.height() + constants.canvasBottomMaximum;
    double width = std::max(0.0, spacerWidth - 2 * constants.canvasLeading);
    double height = width * ratio;
    if (height > bottom - top) {
        height = std::max(0.0, bottom - top);
        width = ratio > 0 ? height / ratio : 0;
    }
    const double centreY = std::clamp(
        size.height() / 2 + constants.canvasCenterYOffset, top + height / 2, std::max(top, bottom - height / 2));
    frames.canvas = QRectF(spacerWidth / 2 - width / 2, centreY - height / 2, width, height);
    frames.toolbar = QRectF(0, frames.canvas.bottom(), spacerWidth, constants.toolbarHeight);
    if (verticallyCompact) {
        frames.secondary = QRectF(spacerWidth, size.height() / 2 - secondaryHeight / 2, size.width() - spacerWidth,
            secondaryHeight);
    } else {
        frames.secondary = QRectF(0, frames.toolbar.bottom(), size.width(), secondaryHeight);
    }
    frames.fullscreenButton
        = QRectF(size.width() - fullscreenInset - fullscreenSide, fullscreenInset, fullscreenSide, fullscreenSide);
    frames.playButton
        = QRectF(width / 2 - playSide / 2, height / 2 - playRise - playSide / 2, playSide, playSide);
    frames.scrubber = QRectF(0, height - scrubberBottomInset - scrubberHeight, width, scrubberHeight);
    frames.titleField
        = QRectF(titleInset, 0, std::max(0.0, frames.secondary.width() - 2 * titleInset), titleHeight);
    frames.editButton = QRectF(frames.secondary.width() / 2 - editSize.width() / 2, titleHeight + editGap,
        editSize.width(), editSize.height());
    return frames;
}

} // namespace project_view
