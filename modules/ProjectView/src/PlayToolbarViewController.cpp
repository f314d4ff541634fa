#include "ProjectView/PlayToolbarViewController.hpp"

#include "ViewStyling.hpp"

#include <Common/ControlBuilders.hpp>

#include <platform/ui/ResizingView.hpp>

#include <algorithm>
#include <initializer_list>

namespace project_view {

PlayToolbarViewController::PlayToolbarViewController(int tick)
    : _pauseButton(common::makeStandardButton(new platform::ui::Button, QStringLiteral("btn_pause")))
    , _timeLabelView(common::autoLayout(new time_label_view::TimeLabelView(std::nullopt, tick)))
{
    // The button's tint must exist while the toolbar is built, like the label's colour.
    (void)requiredNamedColor(QStringLiteral("standardButton"));
    setRequiredBackground(*_timeLabelView, QStringLiteral("standardPanelBackground"));
}

PlayToolbarViewController::~PlayToolbarViewController()
{
    for (QWidget* control : std::initializer_list<QWidget*> { _pauseButton, _timeLabelView }) {
        if (control != nullptr && control->parent() == nullptr) {
            delete control;
        }
    }
}

platform::reactive::Observable<platform::reactive::Unit> PlayToolbarViewController::pauseButtonObservable() const
{
    return _pauseButton->clicks();
}

std::unique_ptr<QWidget> PlayToolbarViewController::loadView()
{
    return std::make_unique<platform::ui::ResizingView>([this] { layOut(); });
}

void PlayToolbarViewController::viewDidLoad()
{
    QWidget* root = view();
    setOptionalBackground(*root, QStringLiteral("standardPanelBackground"));
    pauseContainer_ = new QWidget(root);
    _pauseButton->setParent(pauseContainer_);
    _timeLabelView->setParent(root);
    pauseContainer_->raise();
    pauseContainer_->show();
    _pauseButton->show();
    _timeLabelView->show();
    layOut();
}

void PlayToolbarViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QRect bounds = view()->rect();
    const QPoint middle(bounds.width() / 2, bounds.height() / 2);
    _timeLabelView->setGeometry(centredRect(middle, timeLabelSize));
    const int containerLeft = middle.x() + pauseAreaOffset;
    pauseContainer_->setGeometry(containerLeft, 0, std::max(0, bounds.width() - containerLeft), bounds.height());
    _pauseButton->setGeometry(
        centredRect(QPoint(pauseContainer_->width() / 2, pauseContainer_->height() / 2), pauseButtonSize));
}

} // namespace project_view
