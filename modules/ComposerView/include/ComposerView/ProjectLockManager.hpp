#pragma once

#include <ComposerViewModel/ComposerViewModel.hpp>

#include <platform/reactive/Disposable.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>

#include <memory>

namespace composer_view {

// The editor's guard against changing a locked project: the editor, its canvas and its timeline ask it before
// an operation that changes the project starts. It follows the lock of every state the view model publishes, so
// an undo that crosses a lock change brings the lock back with it. Main thread only.
class ProjectLockManager : public std::enable_shared_from_this<ProjectLockManager> {
public:
    // Keys of the locked-project alert.
    static constexpr const char* titleKey = "editor.project-locked.title";
    static constexpr const char* messageKey = "editor.project-locked.message";

    [[nodiscard]] static std::shared_ptr<ProjectLockManager> create(
        std::shared_ptr<composer_view_model::ComposerViewModel> viewModel,
        platform::ui::ViewController* viewController);

    ProjectLockManager(const ProjectLockManager&) = delete;
    ProjectLockManager& operator=(const ProjectLockManager&) = delete;

    // When locked, shows the locked-project alert over the screen (if it is still there). Returns the lock:
    // callers go on only with false.
    bool alertIfLocked();
    // The lock as last seen, for callers that asked with the alert once already in the same gesture.
    [[nodiscard]] bool locked() const { return locked_; }

private:
    ProjectLockManager(std::shared_ptr<composer_view_model::ComposerViewModel> viewModel,
        platform::ui::ViewController* viewController);

    platform::reactive::DisposeBag disposeBag_;
    std::shared_ptr<composer_view_model::ComposerViewModel> viewModel_;
    QPointer<platform::ui::ViewController> viewController_;
    bool locked_;
};

} // namespace composer_view
