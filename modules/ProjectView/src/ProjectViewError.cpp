#include "ProjectView/ProjectViewError.hpp"

namespace project_view {

std::string describe(ProjectViewError error)
{
    switch (error) {
    case ProjectViewError::nilSelf:
        return "nilSelf: the project screen is gone";
    case ProjectViewError::nilUpperToolViewTopConstraint:
        return "nilUpperToolViewTopConstraint: the project screen's layout does not exist yet";
    }
    return "unknown project screen error";
}

} // namespace project_view
