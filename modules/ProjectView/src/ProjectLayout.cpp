#include "ProjectView/ProjectLayout.hpp"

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

} // namespace project_view
