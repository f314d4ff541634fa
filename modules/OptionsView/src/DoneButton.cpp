#include <OptionsView/DoneButton.hpp>

#include <Common/LocalizedString.hpp>

#include <QPointer>
#include <QShortcut>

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

    QWidget* view = screen.view();
    if (view->findChild<QShortcut*>(QLatin1String(doneButtonName), Qt::FindDirectChildrenOnly) == nullptr) {
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), view, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        escape->setObjectName(QLatin1String(doneButtonName));
        QObject::connect(escape, &QShortcut::activated, view, [weak] {
            if (weak) {
                if (platform::ui::Button* current = doneButton(*weak)) {
                    current->click();
                }
            }
        });
    }
    return button;
}

} // namespace options_view
