#pragma once

#include <platform/errors/CodedException.hpp>

#include <string>

namespace project_view {

enum class ProjectViewError {
    nilSelf, // a deferred step ran after the screen was released
    nilUpperToolViewTopConstraint, // the layout was asked to move before the screen's view existed
};

std::string describe(ProjectViewError error);
using ProjectViewException = platform::errors::CodedException<ProjectViewError>;

} // namespace project_view
