#include "Record/GifToolbarViewController.hpp"

#include <HelpView/FloatingPlayerPresentation.hpp>
#include "PreviewToolbarButton.hpp"
#include "PreviewToolbarControls.hpp"
#include "ToolbarViews.hpp"

#include <initializer_list>

namespace record {

GifToolbarViewController::GifToolbarViewController()
    : activityButton_(makePreviewImageButton(QStringLiteral("Save"), QStringLiteral("btn_action"), buttonSize))
    , doneButton_(makePreviewDoneButton(buttonSize))
{
}

GifToolbarViewController::~GifToolbarViewController()
{
    for (QWidget* control : std::initializer_list<QWidget*> { activityButton_, doneButton_ }) {
        if (control != nullptr && control->parent() == nullptr) {
            delete control;
        }
    }
}

std::unique_ptr<QWidget> GifToolbarViewController::loadView()
{
    return std::make_unique<ResizingView>([this] { layOut(); });
}

void GifToolbarViewController::viewDidLoad()
{
    QWidget* root = view();
    setPanelBackground(*root);
    activityButton_->setParent(root);
    doneButton_->setParent(root);
    activityButton_->show();
    doneButton_->show();
    addPreviewShortcuts(*root, activityButton_, doneButton_);
    layOut();
}

void GifToolbarViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QWidget* root = view();
    const int top = root->height() / 2 - buttonSize.height() / 2;
    const int doneLeft = root->width() - 8 - buttonSize.width();
    doneButton_->move(doneLeft, top);
    activityButton_->move(doneLeft - 16 - buttonSize.width(), top);
}

platform::reactive::Observable<platform::reactive::Unit> GifToolbarViewController::activityButtonObservable() const
{
    return activityButton_->clicks();
}

platform::reactive::Observable<platform::reactive::Unit> GifToolbarViewController::doneButtonObservable() const
{
    return doneButton_->clicks();
}

void GifToolbarViewController::presentRaisingFloatingPlayer(
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    help_view::presentRaisingFloatingPlayer(*this, controller, animated, std::move(completion));
}

PreviewToolbarButton* GifToolbarViewController::activityButton() const
{
    return activityButton_;
}

} // namespace record
