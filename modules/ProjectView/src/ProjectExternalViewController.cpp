#include "ProjectView/ProjectExternalViewController.hpp"

#include <MetalGlobals/RenderableMTKView.hpp>

#include <platform/ui/ResizingView.hpp>

#include <QPalette>

#include <cmath>

namespace project_view {

ProjectExternalViewController::ProjectExternalViewController(const model::CompositionDocument& compositionDocument)
    : _metalView(new metal_globals::RenderableMTKView)
    , _compositionDocument(compositionDocument)
{
    _metalView->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Drawn only as the canvas's mirror, single-sample like the canvas; opaque black until the first frame.
    _metalView->setSampleCount(1);
    _metalView->setClearColor({ 0, 0, 0, 1 });
}

ProjectExternalViewController::~ProjectExternalViewController()
{
    if (_metalView != nullptr && _metalView->parent() == nullptr) {
        delete _metalView;
    }
}

std::unique_ptr<QWidget> ProjectExternalViewController::loadView()
{
    return std::make_unique<platform::ui::ResizingView>([this] { layOut(); });
}

void ProjectExternalViewController::viewDidLoad()
{
    QWidget* root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window, Qt::black);
    root->setPalette(palette);
    const QRectF canvas = _compositionDocument.composition.canvasFrame;
    if (canvas.width() > 0 && canvas.height() > 0) {
        heightToWidth_ = canvas.height() / canvas.width();
    }
    _metalView->setParent(root);
    _metalView->show();
    layOut();
}

void ProjectExternalViewController::layOut()
{
    if (!isViewLoaded()) {
        return;
    }
    // As wide as the display unless that makes it taller than the display; then as tall, with bars at the sides.
    const QSizeF bounds = view()->size();
    QSizeF fitted(bounds.width(), bounds.width() * heightToWidth_);
    if (fitted.height() > bounds.height()) {
        fitted = QSizeF(bounds.height() / heightToWidth_, bounds.height());
    }
    const QPointF origin((bounds.width() - fitted.width()) / 2, (bounds.height() - fitted.height()) / 2);
    _metalView->setGeometry(QRectF(origin, fitted).toRect());
}

metal_globals::RenderableMTKView* ProjectExternalViewController::metalView() const
{
    return _metalView;
}

} // namespace project_view
