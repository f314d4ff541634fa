#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>
#include <vector>

namespace project_view {

// The switchable layout values of the project screen for one vertical size class and expanded state.
struct ProjectLayoutConstants {
    double toolbarHeight = 0;
    // Canvas container top at least this far below the container's top.
    double canvasTopMinimum = 0;
    // Canvas container centre this far from the container's centre (negative: above).
    double canvasCenterYOffset = 0;
    double canvasLeading = 0;
    // Canvas container bottom at most this far from the container's bottom (negative: above).
    double canvasBottomMaximum = 0;
    // The trailing spacer as wide as the leading one (the secondary area beside the canvas), else zero wide.
    bool trailingSpacerEqualWidth = false;

    bool operator==(const ProjectLayoutConstants&) const = default;
};

ProjectLayoutConstants projectLayoutConstants(bool verticallyCompact, bool isExpanded);

// The steps of a request to expand or collapse the layout and perhaps exchange its toolbar, in order.
enum class ExpansionStep { expand, collapse, swapToolbar };

struct ExpansionPlan {
    std::vector<ExpansionStep> steps;
    // The user's full-screen choice afterwards, when the request changes it.
    std::optional<bool> fullscreenChoice;

    bool operator==(const ExpansionPlan&) const = default;
};

// `current`: the layout's expanded state (none before the view has loaded); `isFullscreen`: the user's choice,
// which keeps a layout the user expanded expanded when a toolbar exchange asks to collapse.
ExpansionPlan planExpansion(std::optional<bool> current, bool wanted, bool hasToolbar, bool isFullscreen);

// Where the parts of the project screen's container go (container coordinates), for a container of `size`, a
// canvas of `canvasSize` and the layout values in force: the canvas centred in the leading part as large as its
// margins allow, the toolbar under it, the title area under the toolbar (regular) or centred beside the canvas
// (compact).
struct ProjectContainerFrames {
    QRectF leadingSpacer;
    QRectF canvas;
    QRectF toolbar;
    QRectF secondary;
    QRectF fullscreenButton;
    // Within the canvas.
    QRectF playButton;
    QRectF scrubber;
    // Within the secondary area.
    QRectF titleField;
    QRectF editButton;
};

ProjectContainerFrames projectContainerFrames(
    QSizeF size, QSizeF canvasSize, const ProjectLayoutConstants& constants, bool verticallyCompact);

// The upper tool view's height: 40 in the compact size class, else the navigation bar's.
inline constexpr double compactUpperToolHeight = 40;
inline constexpr double regularUpperToolHeight = 44;

} // namespace project_view
