#include "Record/PreviewViewController.hpp"

#include <HelpView/FloatingPlayerPresentation.hpp>
#include "ToolbarViews.hpp"

#include <HelpView/FloatingViewController.hpp>

#include <platform/ui/SafeArea.hpp>

#include <cmath>

namespace record {

PreviewViewController::PreviewViewController(std::shared_ptr<platform::ui::ViewController> toolbarViewController,
    std::shared_ptr<platform::ui::ViewController> canvasViewController, double widthToHeightRatio)
    : _containerView(new QWidget)
    , _toolbarViewController(std::move(toolbarViewController))
    , _canvasViewController(std::move(canvasViewController))
    , _widthToHeightRatio(widthToHeightRatio)
{
    setRequiredBackground(*_containerView, QStringLiteral("projectExportBackground"));
}

PreviewViewController::~PreviewViewController()
{
    if (_containerView != nullptr && _containerView->parent() == nullptr) {
        delete _containerView;
    }
}

QRect PreviewViewController::fittedCanvasRect(QSize backdrop, double widthToHeightRatio)
{
    double height = backdrop.height();
    double width = height * widthToHeightRatio;
    if (width > backdrop.width()) {
        width = backdrop.width();
        height = width / widthToHeightRatio;
    }
    const auto w = static_cast<int>(std::lround(width));
    const auto h = static_cast<int>(std::lround(height));
    return { (backdrop.width() - w) / 2, (backdrop.height() - h) / 2, w, h };
}

std::unique_ptr<QWidget> PreviewViewController::loadView()
{
    return std::make_unique<ResizingView>([this] { layOut(); });
}

void PreviewViewController::viewDidLoad()
{
    QWidget* root = view();
    _containerView->setParent(root);
    _containerView->show();
    embedChild(_toolbarViewController, root);
    embedChild(_canvasViewController, _containerView);
    layOut();
}

void PreviewViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    const QRect safe = platform::ui::safeAreaRect(*view());
    const int toolbarTop = safe.bottom() + 1 - toolbarHeight;
    _toolbarViewController->view()->setGeometry(safe.left(), toolbarTop, safe.width(), toolbarHeight);
    _containerView->setGeometry(safe.left(), safe.top(), safe.width(), std::max(0, toolbarTop - safe.top()));
    _canvasViewController->view()->setGeometry(fittedCanvasRect(_containerView->size(), _widthToHeightRatio));
}

void PreviewViewController::viewDidAppear(bool animated)
{
    platform::ui::ViewController::viewDidAppear(animated);
    if (const auto floating = help_view::FloatingViewController::current()) {
        floating->setReferenceView(_containerView);
    }
}

void PreviewViewController::viewWillDisappear(bool animated)
{
    platform::ui::ViewController::viewWillDisappear(animated);
    if (const auto floating = help_view::FloatingViewController::current()) {
        floating->setReferenceView(nullptr);
    }
}

void PreviewViewController::presentRaisingFloatingPlayer(
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    help_view::presentRaisingFloatingPlayer(*this, controller, animated, std::move(completion));
}

} // namespace record
