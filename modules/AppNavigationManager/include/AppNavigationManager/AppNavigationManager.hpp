#pragma once

#include <Model/CompositionDocument.hpp>

namespace app_navigation_manager {

// The application shell's navigation, injected into the screens that open projects. Screens hold it weakly
// (std::weak_ptr) in a member named appNavigationManager. Main thread.
class AppNavigationManager {
public:
    virtual ~AppNavigationManager() = default;

    // Shows the editor for the document, which must be stored in a registered persistent store.
    virtual void openComposer(const model::CompositionDocument& document) = 0;
    // Shows the project view for the document.
    virtual void openProjectView(const model::CompositionDocument& document) = 0;
};

} // namespace app_navigation_manager
