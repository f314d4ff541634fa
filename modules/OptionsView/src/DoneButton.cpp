#include <OptionsView/DoneButton.hpp>

#include <OptionsView/KeyHandler.hpp>

#include <Common/LocalizedString.hpp>

#include <platform/ui/NavigationController.hpp>

#include <QPointer>
#include <QVariant>

#include <vector>

namespace options_view {

namespace {

const char* const doneButtonName = "settingsDoneButton";

} // namespace

platform::ui::Button* doneButton(const platform::ui::ViewController& screen)
{
    for (const auto& item : screen.trailingBarItems()) {
        if (auto* button = qobject_cast<platform::ui::Button*>(item.data());
            button != nullptr && button->objectName() == QLatin1String(doneButtonName)) {
            return button;
        }
    }
    return nullptr;
}

platform::ui::Button* installDoneButton(platform::ui::ViewController& screen, platform::reactive::DisposeBag& bag)
{
    if (screen.popoverArrowDirection()) {
        return nullptr;
    }
    auto* button = new platform::ui::Button;
    button->setObjectName(QLatin1String(doneButtonName));
    button->setText(common::localizedString(QStringLiteral("action.done.button")));
    button->setFlat(true);
    const QPointer<platform::ui::ViewController> weak(&screen);
    button->clicks()
        .subscribe([weak](platform::reactive::Unit) {
            if (weak) {
                weak->dismiss(true);
            }
        })
        .disposed(bag);
    screen.setNavigationBarItems({}, { button });

    // Escape from anywhere in the screen, or in the bar and stack around it, clicks the Done button on top.
    std::vector<QWidget*> views { screen.view() };
    if (auto* navigation = screen.navigationController()) {
        views.push_back(navigation->view());
    }
    for (QWidget* view : views) {
        if (view->property(doneButtonName).toBool()) {
            continue;
        }
        view->setProperty(doneButtonName, true);
        handleKey(view, Qt::Key_Escape, Qt::NoModifier, [weak] {
            if (!weak) {
                return;
            }
            platform::ui::ViewController* shown = weak;
            if (auto* navigation = weak->navigationController(); navigation != nullptr && navigation->topViewController()) {
                shown = navigation->topViewController();
            }
            if (platform::ui::Button* current = doneButton(*shown)) {
                current->click();
            }
        });
    }
    return button;
}

} // namespace options_view
