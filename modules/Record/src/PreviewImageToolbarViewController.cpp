#include "Record/PreviewImageToolbarViewController.hpp"

#include <HelpView/FloatingPlayerPresentation.hpp>
#include "PreviewToolbarButton.hpp"
#include "PreviewToolbarControls.hpp"
#include "ToolbarViews.hpp"

#include <initializer_list>

namespace record {

PreviewImageToolbarViewController::PreviewImageToolbarViewController()
    : settingsButton_(
        makePreviewImageButton(QStringLiteral("Settings"), QStringLiteral("btn_prefs"), settingsButtonSize))
    , activityButton_(makePreviewImageButton(QStringLiteral("Save"), QStringLiteral("btn_action"), buttonSize))
    , doneButton_(makePreviewDoneButton(buttonSize))
{
}

PreviewImageToolbarViewController::~PreviewImageToolbarViewController()
{
    for (QWidget* control : std::initializer_list<QWidget*> { settingsButton_, activityButton_, doneButton_ }) {
        if (control != nullptr && control->parent() == nullptr) {
            delete control;
        }
    }
}

std::unique_ptr<QWidget> PreviewImageToolbarViewController::loadView()
{
    return std::make_unique<ResizingView>([this] { layOut(); });
}

void PreviewImageToolbarViewController::viewDidLoad()
{
    QWidget* root = view();
    setPanelBackground(*root);
    for (QWidget* control : std::initializer_list<QWidget*> { settingsButton_, activityButton_, doneButton_ }) {
        control->setParent(root);
        control->show();
    }
    addPreviewShortcuts(*root, activityButton_, doneButton_);
    layOut();
}

void PreviewImageToolbarViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QWidget* root = view();
    const int top = root->height() / 2 - buttonSize.height() / 2;
    const int doneLeft = root->width() - 8 - buttonSize.width();
    doneButton_->move(doneLeft, top);
    const int saveLeft = doneLeft - 16 - buttonSize.width();
    activityButton_->move(saveLeft, top);
    settingsButton_->move(saveLeft - 10 - settingsButtonSize.width(), top);
}

platform::reactive::Observable<platform::reactive::Unit>
PreviewImageToolbarViewController::settingsButtonObservable() const
{
    return settingsButton_->clicks();
}

platform::reactive::Observable<platform::reactive::Unit>
PreviewImageToolbarViewController::activityButtonObservable() const
{
    return activityButton_->clicks();
}

platform::reactive::Observable<platform::reactive::Unit> PreviewImageToolbarViewController::doneButtonObservable() const
{
    return doneButton_->clicks();
}

void PreviewImageToolbarViewController::presentRaisingFloatingPlayer(
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    help_view::presentRaisingFloatingPlayer(*this, controller, animated, std::move(completion));
}

PreviewToolbarButton* PreviewImageToolbarViewController::settingsButton() const
{
    return settingsButton_;
}

PreviewToolbarButton* PreviewImageToolbarViewController::activityButton() const
{
    return activityButton_;
}

} // namespace record
