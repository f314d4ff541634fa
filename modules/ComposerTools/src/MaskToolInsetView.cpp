#include <ComposerTools/MaskToolInsetView.hpp>

#include <Camera/Camera.hpp>
#include <Common/Constants.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <Worker/ElementGeometry.hpp>
#include <Worker/FrameRenderer.hpp>

#include <QPainter>
#include <QPalette>
#include <QRegion>

#include <algorithm>
#include <cmath>

namespace composer_tools {

// The ring along the edge and the brush's disc, above the picture.
class MaskToolInsetView::Decorations final : public QWidget {
public:
    explicit Decorations(MaskToolInsetView* inset)
        : QWidget(inset)
        , inset_(inset)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(0.75, 0.75, width() - 1.5, height() - 1.5));
        const double d = inset_->brushSize();
        if (d > 0) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor::fromRgbF(0, 1, 0, 0.3F));
            painter.drawEllipse(QRectF((width() - d) / 2, (height() - d) / 2, d, d));
        }
    }

private:
    MaskToolInsetView* inset_;
};

MaskToolInsetView::MaskToolInsetView(bool isCameraElement, QWidget* parent)
    : QWidget(parent)
    , isCameraElement_(isCameraElement)
{
    const int side = static_cast<int>(insetSide);
    setFixedSize(side, side);
    isMirrored_ = isCameraElement
        && camera::Camera::shared().activeCaptureDevicePosition() == model::CaptureDevicePosition::front;
    metalView_ = new metal_globals::RenderableMTKView(this);
    metalView_->setGeometry(0, 0, side, side);
    metalView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    metalView_->setSampleCount(4);
    metalView_->setClearColor({ 0, 0, 0, 0 });
    decorations_ = new Decorations(this);
    decorations_->setGeometry(0, 0, side, side);
    // Cut to a circle of 134 points.
    setMask(QRegion(1, 1, side - 2, side - 2, QRegion::Ellipse));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (isCameraElement_) {
        camera::Camera::shared().attachRenderableView(metalView_);
    }
}

MaskToolInsetView::~MaskToolInsetView()
{
    if (isCameraElement_ && metalView_ && camera::Camera::shared().isRenderableViewAttached(metalView_)) {
        camera::Camera::shared().detachRenderableView(metalView_);
    }
}

void MaskToolInsetView::setControllerStore(std::shared_ptr<ControllerStore> store)
{
    if (!store) {
        return;
    }
    controllerStore_ = std::move(store);
    const QPointer<MaskToolInsetView> weakSelf(this);
    controllerStore_->stateObservable()
        .subscribe([weakSelf](const ControllerState& state) {
            if (weakSelf && weakSelf->parentWidget() != nullptr
                && state.action.kind() == ControllerAction::Kind::composedElementUpdated) {
                weakSelf->render(state.model.document);
            }
        })
        .disposed(disposeBag_);
}

void MaskToolInsetView::setCenterLocation(QPointF location)
{
    centerLocation_ = location;
    const double half = insetSide / 2;
    move(static_cast<int>(std::lround(location.x() - half)), static_cast<int>(std::lround(location.y() - half)));
    checkerboardShift_ = QPointF(4 - std::fmod(location.x(), 16.0), -std::fmod(location.y(), 16.0));
    update();
}

void MaskToolInsetView::setBrushSize(float size)
{
    brushSize_ = size;
    if (decorations_) {
        decorations_->repaint();
    }
}

QTransform MaskToolInsetView::drawingTransform(const ControllerDocument& document) const
{
    const QWidget* canvas = parentWidget();
    const double half = insetSide / 2;
    const QSizeF element = worker::elementBounds(document.composedElement.element).value_or(QRectF()).size();
    double fit = 1;
    if (canvas != nullptr && element.width() > 0 && element.height() > 0) {
        const double margin = common::Constants::standardMargin;
        fit = std::min(
            (canvas->width() - 2 * margin) / element.width(), (canvas->height() - 2 * margin) / element.height());
    }
    const double s = document.viewScale * fit;
    const double sx = isMirrored_ ? -s : s;
    const QTransform canvasToInset(sx, 0, 0, s, half - sx * viewCenter.x(), half - s * viewCenter.y());
    const QTransform insetToClip(2 / insetSide, 0, 0, -2 / insetSide, -1, 1);
    return canvasToInset * insetToClip;
}

void MaskToolInsetView::render(const ControllerDocument& document)
{
    worker::FrameRequest request;
    request.parentTransform = drawingTransform(document);
    request.options = { metal_globals::RendererOptions::noChroma, metal_globals::RendererOptions::noCrop };
    metalView_->renderer
        = worker::makeLayerRenderer(document.composedElement, request, static_cast<double>(document.playheadTick));
    if (!camera::Camera::shared().isRenderableViewAttached(metalView_)) {
        metalView_->draw();
    }
}

void MaskToolInsetView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    QBrush checkerboard
        = dark ? common::Constants::darkGreyCheckerboardColor() : common::Constants::lightCheckerboardColor();
    checkerboard.setTransform(QTransform::fromTranslate(checkerboardShift_.x(), checkerboardShift_.y()));
    painter.fillRect(rect(), checkerboard);
}

} // namespace composer_tools
