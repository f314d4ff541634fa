#include <Common/ChooserCloseControl.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/ui/NavigationController.hpp>
#include <platform/ui/SwipeGestureRecognizer.hpp>
#include <platform/ui/ViewController.hpp>


namespace common {

ChooserCloseControl::ChooserCloseControl(ChooserCloseCallback closeCallback)
    : closeCallback_(std::move(closeCallback))
{
}

ChooserCloseControl::~ChooserCloseControl() = default;

ChooserCloseControl::Setting ChooserCloseControl::settingOf(const platform::ui::ViewController& screen)
{
    const platform::ui::NavigationController* navigation = screen.navigationController();
    return navigation != nullptr && navigation->parentViewController() != nullptr ? Setting::embedded
                                                                                  : Setting::presented;
}

void ChooserCloseControl::close() const
{
    if (closeCallback_) {
        closeCallback_().catchError([](std::exception_ptr) {});
    }
}

void ChooserCloseControl::closeFromKeys(platform::ui::ViewController& screen) const
{
    if (settingOf(screen) == Setting::embedded) {
        close();
    } else {
        screen.dismiss(true);
    }
}

ChooserCloseControl::Setting ChooserCloseControl::install(platform::ui::ViewController& screen)
{
    const Setting setting = settingOf(screen);
    auto* button = new QPushButton;
    button->setFlat(true);
    QWidget* view = screen.view();
    if (setting == Setting::embedded) {
        button->setText(localizedString(QStringLiteral("action.done.button")));
        QObject::connect(button, &QPushButton::clicked, [this] { close(); });
        if (!swipeRight_) {
            swipeRight_ = std::make_unique<platform::ui::SwipeGestureRecognizer>();
            swipeRight_->setDirection(platform::ui::SwipeGestureRecognizer::right);
            swipeRight_->attach(view);
            QObject::connect(swipeRight_.get(), &platform::ui::GestureRecognizer::action,
                [this](platform::ui::GestureState) { close(); });
        }
    } else {
        button->setText(localizedString(QStringLiteral("action.cancel.button")));
        QObject::connect(button, &QPushButton::clicked,
            [weak = std::weak_ptr<platform::ui::ViewController>(screen.shared_from_this())] {
                if (const auto alive = weak.lock()) {
                    alive->dismiss(true);
                }
            });
    }
    if (button_) {
        button_->deleteLater();
    }
    button_ = button;
    screen.setNavigationBarItems({}, { button });
    return setting;
}

} // namespace common
