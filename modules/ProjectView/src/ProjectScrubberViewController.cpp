#include "ProjectView/ProjectScrubberViewController.hpp"

#include "ScrubberStripView.hpp"

#include "ProjectView/ScrubberGeometry.hpp"

#include <platform/ui/ResizingView.hpp>

#include <QPalette>

#include <initializer_list>

namespace project_view {

ProjectScrubberViewController::ProjectScrubberViewController(std::function<double()> screenLongerSide)
    : _cursorView(new QWidget)
    , _scrubberCollectionViewController(
          std::make_shared<ProjectScrubberCollectionViewController>(std::move(screenLongerSide)))
    , _timeLabelView(new time_label_view::TimeLabelView(QColor(Qt::white), 0))
{
    _cursorView->setAutoFillBackground(true);
    QPalette palette = _cursorView->palette();
    palette.setColor(QPalette::Window, Qt::red);
    _cursorView->setPalette(palette);
    // Every touch goes through to the strip.
    _cursorView->setAttribute(Qt::WA_TransparentForMouseEvents);
    _timeLabelView->setAttribute(Qt::WA_TransparentForMouseEvents);
}

ProjectScrubberViewController::~ProjectScrubberViewController()
{
    for (QWidget* control : std::initializer_list<QWidget*> { _cursorView, _timeLabelView }) {
        if (control != nullptr && control->parent() == nullptr) {
            delete control;
        }
    }
}

std::unique_ptr<QWidget> ProjectScrubberViewController::loadView()
{
    return std::make_unique<platform::ui::ResizingView>([this] { layOut(); });
}

void ProjectScrubberViewController::viewDidLoad()
{
    QWidget* root = view();
    addChild(_scrubberCollectionViewController);
    QWidget* strip = _scrubberCollectionViewController->view();
    strip->setParent(root);
    strip->show();
    _timeLabelView->setParent(root);
    _timeLabelView->show();
    _cursorView->setParent(root);
    _cursorView->show();
    _cursorView->raise();
    layOut();

    const QPointer<ProjectScrubberViewController> weakSelf(this);
    observable_ = _scrubberCollectionViewController->observable()
                      ->doOnNext([weakSelf](const ScrubPair& pair) {
                          if (weakSelf && weakSelf->_timeLabelView) {
                              weakSelf->_timeLabelView->setTick(static_cast<int>(pair.tick));
                          }
                      })
                      .share();
    _timeLabelView->setTick(0);
}

void ProjectScrubberViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QRect bounds = view()->rect();
    // The label reaches above the scrubber's own top, so the scrubber's view must not clip it; the strip is
    // placed below the label in stacking order and fills the view.
    _scrubberCollectionViewController->view()->setGeometry(bounds);
    _timeLabelView->setGeometry(
        bounds.width() / 2 - timeLabelWidth / 2, -timeLabelRise, timeLabelWidth, timeLabelHeight);
    const int cursorWidth = static_cast<int>(scrubber_geometry::cursorWidth);
    _cursorView->setGeometry(bounds.width() / 2 - cursorWidth / 2, 0, cursorWidth, bounds.height());
}

void ProjectScrubberViewController::setTick(double tick)
{
    _scrubberCollectionViewController->placeTick(tick);
    _timeLabelView->setTick(static_cast<int>(_scrubberCollectionViewController->tick()));
}

} // namespace project_view
