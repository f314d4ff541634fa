#include <HelpView/FloatingPlayerPresentation.hpp>

#include <HelpView/FloatingViewController.hpp>

namespace help_view {

void presentRaisingFloatingPlayer(platform::ui::ViewController& presenter,
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    presenter.present(controller, animated, [completion = std::move(completion)] {
        if (completion) {
            completion();
        }
        if (const auto floating = help_view::FloatingViewController::current()) {
            floating->bringToFront();
        }
    });
}

} // namespace help_view
