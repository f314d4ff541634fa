#include <ComposerView/CanvasViewController.hpp>

#include "EventWatcher.hpp"

#include <ComposerView/ComposerTransformTool.hpp>

#include <Common/Constants.hpp>
#include <MetalGlobals/GpuLayouts.hpp>
#include <MetalGlobals/MetalGlobals.hpp>
#include <MetalGlobals/RenderableMTKView.hpp>
#include <MetalGlobals/TexturedQuadDraw.hpp>
#include <Worker/FrameRenderer.hpp>

#include <platform/ui/Appearance.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>

namespace composer_view {

using metal_globals::MetalGlobals;
using metal_globals::Vertex;

namespace {

const QBrush& checkerboardBrush(platform::ui::Appearance appearance)
{
    return appearance == platform::ui::Appearance::dark ? common::Constants::darkGreyCheckerboardColor()
                                                        : common::Constants::lightCheckerboardColor();
}

// The checkerboard behind a canvas whose export keeps transparency, in the look of the current appearance.
class CheckerboardView final : public QWidget {
public:
    explicit CheckerboardView(QWidget* parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), checkerboardBrush(platform::ui::appearanceOf(palette())));
    }
};

} // namespace

CanvasViewController::CanvasViewController(bool isCheckerboardBackground)
    : isCheckerboardBackground(isCheckerboardBackground)
{
    strokeGestureRecognizer.setDelaysTouchesBegan(true);
    strokeGestureRecognizer.requireToFail(&panzoomGestureRecognizer);
    singleTapGestureRecognizer.setNumberOfTapsRequired(1);
    singleTapGestureRecognizer.setDelaysTouchesBegan(true);
    singleTapGestureRecognizer.requireToFail(&panzoomGestureRecognizer);
    singleTapGestureRecognizer.requireToFail(&doubleTapGestureRecognizer);
    singleTapGestureRecognizer.requireToFail(&longPressGestureRecognizer);
    doubleTapGestureRecognizer.setNumberOfTapsRequired(2);
    doubleTapGestureRecognizer.setDelaysTouchesBegan(true);
    doubleTapGestureRecognizer.requireToFail(&panzoomGestureRecognizer);
    longPressGestureRecognizer.setDelaysTouchesBegan(true);
    longPressGestureRecognizer.requireToFail(&panzoomGestureRecognizer);
    touchGestureRecognizer.setDelaysTouchesBegan(true);
    touchGestureRecognizer.requireToFail(&panzoomGestureRecognizer);
    touchGestureRecognizer.requireToFail(&doubleTapGestureRecognizer);
    touchGestureRecognizer.requireToFail(&singleTapGestureRecognizer);
    touchGestureRecognizer.requireToFail(&longPressGestureRecognizer);
    panzoomGestureRecognizer.setSingleTouchAllowed(false);
    disableGestureRecognizers();
}

// Frames still in flight hold the guard through their tokens, so tearing down never waits.
CanvasViewController::~CanvasViewController() = default;

metal_globals::RenderableMTKView* CanvasViewController::metalView() const
{
    return metalView_;
}

void CanvasViewController::viewDidLoad()
{
    QWidget* root = view();
    root->setFocusPolicy(Qt::ClickFocus);
    // The desktop's extra finger: Shift during a gesture taps as a second finger's quick tap does.
    new EventWatcher(root, [this](QEvent& event) {
        if (event.type() == QEvent::KeyPress) {
            const auto& key = static_cast<const QKeyEvent&>(event);
            if (key.key() == Qt::Key_Shift && !key.isAutoRepeat()) {
                touchGestureRecognizer.recordExtraTap(static_cast<double>(key.timestamp()) / 1000);
            }
        }
        return false;
    });
    auto* layout = new QGridLayout(root);
    layout->setContentsMargins(0, 0, 0, 0);
    backgroundView_ = new CheckerboardView(root);
    backgroundView_->hide();
    metalView_ = new metal_globals::RenderableMTKView(root);
    metalView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    overlayView_ = new OverlayView(root);
    overlayView_->hide();
    overlayView_->setCanvasView(metalView_);
    new EventWatcher(metalView_, [this](QEvent& event) {
        if (event.type() == QEvent::Resize && isCheckerboardBackground) {
            updateCheckerboardTexture();
            installCanvasRenderBlock();
        }
        return false;
    });
    layout->addWidget(backgroundView_, 0, 0);
    layout->addWidget(metalView_, 0, 0);
    layout->addWidget(overlayView_, 0, 0);

    pointOfInterestLayer_ = new QWidget(root);
    pointOfInterestLayer_->setObjectName(QStringLiteral("pointOfInterest"));
    pointOfInterestLayer_->resize(pointOfInterestSize);
    pointOfInterestLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    pointOfInterestLayer_->setStyleSheet(QStringLiteral("#pointOfInterest { border: 1px solid rgb(255, 204, 0); }"));
    pointOfInterestLayer_->hide();
    lockedLabelLayer_ = new QLabel(root);
    lockedLabelLayer_->resize(lockedLabelSize);
    lockedLabelLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    lockedLabelLayer_->hide();

    for (platform::ui::GestureRecognizer* recognizer : std::initializer_list<platform::ui::GestureRecognizer*> {
             &panzoomGestureRecognizer, &strokeGestureRecognizer, &doubleTapGestureRecognizer,
             &singleTapGestureRecognizer, &longPressGestureRecognizer, &touchGestureRecognizer }) {
        recognizer->attach(root);
    }
    updateBackground();
}

void CanvasViewController::traitCollectionDidChange(const platform::ui::TraitCollection& previous)
{
    if (previous.appearance == traitCollection().appearance) {
        return;
    }
    if (clearColor_.alpha > 0) {
        updateBackground();
    } else if (isCheckerboardBackground) {
        updateCheckerboardTexture();
        installCanvasRenderBlock();
    }
    // The view draws only when told: the new background shows at once, not with the next change.
    if (isViewLoaded()) {
        metalView_->draw();
    }
}

void CanvasViewController::updateBackground()
{
    if (!isViewLoaded()) {
        view();
        return;
    }
    backgroundView_->setVisible(isCheckerboardBackground);
    updateCheckerboardTexture();
    installCanvasRenderBlock();
    if (isCheckerboardBackground) {
        setClearColor({ 0, 0, 0, 0 });
        return;
    }
    const auto color = platform::ui::namedColor(QStringLiteral("composerCanvas"), traitCollection().appearance);
    if (!color) {
        qFatal("named colour composerCanvas is missing");
    }
    setClearColor({ color->redF(), color->greenF(), color->blueF(), color->alphaF() });
}

void CanvasViewController::setClearColor(const platform::gpu::ClearColor& color)
{
    clearColor_ = color;
    metalView_->setClearColor(color);
}

void CanvasViewController::disableGestureRecognizers()
{
    for (platform::ui::GestureRecognizer* recognizer : std::initializer_list<platform::ui::GestureRecognizer*> {
             &panzoomGestureRecognizer, &strokeGestureRecognizer, &singleTapGestureRecognizer,
             &doubleTapGestureRecognizer, &longPressGestureRecognizer, &touchGestureRecognizer }) {
        recognizer->setEnabled(false);
    }
}

void CanvasViewController::updateCanvasRenderBlocks(const QRectF& canvasFrame, const QTransform& transform)
{
    view();
    backdrop_.install(*metalView_, canvasFrame, transform);
    backdropBlock_ = metalView_->canvasRenderBlock;
    installCanvasRenderBlock();
}

void CanvasViewController::updateCheckerboardTexture()
{
    checkerboardTexture_.reset();
    const QSize pixels = metalView_->drawableSize();
    if (!isCheckerboardBackground || pixels.isEmpty()) {
        return;
    }
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    const qreal scale = metalView_->devicePixelRatioF();
    painter.scale(scale, scale);
    painter.fillRect(QRectF(QPointF(0, 0), QSizeF(pixels) / scale), checkerboardBrush(traitCollection().appearance));
    painter.end();
    checkerboardTexture_ = platform::gpu::Texture::fromImage(MetalGlobals::shared().device(), image);
}

void CanvasViewController::installCanvasRenderBlock()
{
    if (!checkerboardTexture_) {
        metalView_->canvasRenderBlock = backdropBlock_;
        return;
    }
    metalView_->canvasRenderBlock
        = [texture = checkerboardTexture_, backdrop = backdropBlock_](platform::gpu::RenderCommandEncoder& encoder) {
              // The unit quad is the whole view.
              encodeTexture(encoder, QTransform(), texture);
              if (backdrop) {
                  backdrop(encoder);
              }
          };
}

void CanvasViewController::presentFrame(const model::Composition& composition, double tick,
    const common::CanvasTransformProvider& provider, const std::any& scratchState, bool draw)
{
    view();
    worker::FrameRequest request;
    request.parentTransform = provider.canvasToViewToRendererTransform();
    metalView_->renderer = worker::makeCompositionRenderer(composition, request, tick);

    std::shared_ptr<metal_globals::MetalRenderer> scratch;
    const auto* tool = std::any_cast<ToolState>(&scratchState);
    if (tool != nullptr && tool->operation.rawValue == Operation::path
        && tool->compositionDocument.selectedComposedElement) {
        worker::FrameRequest layerRequest;
        layerRequest.parentTransform = tool->canvasToRendererTransform;
        if (auto layer = worker::makeLayerRenderer(
                *tool->compositionDocument.selectedComposedElement, layerRequest, tool->trackPathRelativeTick)) {
            scratch = ComposerTransformTool::pathPreviewRenderer(
                tool->pathStartRenderer, tool->pathEndRenderer, std::move(layer));
        }
    }
    metalView_->scratchRenderer = std::move(scratch);
    if (draw) {
        metalView_->draw();
    }
}

void CanvasViewController::encodeTexture(platform::gpu::RenderCommandEncoder& encoder, const QTransform& transform,
    const std::shared_ptr<platform::gpu::Texture>& texture)
{
    metal_globals::TexturedQuad quad(texture);
    quad.transform = transform;
    if (const auto draw = metal_globals::TexturedQuadDraw::prepare(std::move(quad))) {
        draw->encode(encoder);
    }
}

} // namespace composer_view
