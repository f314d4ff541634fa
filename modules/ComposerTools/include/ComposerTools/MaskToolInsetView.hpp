#pragma once

#include <ComposerTools/ComposedElementTool.hpp>

#include <platform/reactive/Disposable.hpp>

#include <QPointF>
#include <QPointer>
#include <QWidget>

namespace metal_globals {
class RenderableMTKView;
} // namespace metal_globals

namespace composer_tools {

// The round magnifier the mask brush floats above the finger: the layer with its mask (no keying, no crop) about
// a canvas point at the canvas's zoom, over a checkerboard, with a ring and a translucent disc of the brush's
// size. Redraws when the layer is updated in the screen's store.
class MaskToolInsetView final : public QWidget, public InsetView {
public:
    static constexpr double insetSide = 136;

    explicit MaskToolInsetView(bool isCameraElement, QWidget* parent = nullptr);
    ~MaskToolInsetView() override;

    QWidget* insetWidget() override { return this; }
    void setControllerStore(std::shared_ptr<ControllerStore> store) override;

    // The canvas point shown in the middle.
    QPointF viewCenter;
    [[nodiscard]] QPointF centerLocation() const { return centerLocation_; }
    // Where the middle sits in the view it is installed in.
    void setCenterLocation(QPointF location);
    [[nodiscard]] float brushSize() const { return brushSize_; }
    void setBrushSize(float size);

    [[nodiscard]] bool isMirrored() const { return isMirrored_; }
    // How far the checkerboard is shifted so that it stays put under the moving inset.
    [[nodiscard]] QPointF checkerboardShift() const { return checkerboardShift_; }
    [[nodiscard]] metal_globals::RenderableMTKView* metalView() const { return metalView_; }
    // The transform from canvas points to the metal view's clip space used by the last render.
    [[nodiscard]] QTransform drawingTransform(const ControllerDocument& document) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    class Decorations;
    void render(const ControllerDocument& document);

    platform::reactive::DisposeBag disposeBag_;
    QPointer<metal_globals::RenderableMTKView> metalView_;
    QPointer<QWidget> decorations_;
    bool isCameraElement_;
    bool isMirrored_ = false;
    std::shared_ptr<ControllerStore> controllerStore_;
    QPointF centerLocation_;
    QPointF checkerboardShift_;
    float brushSize_ = 0;
};

} // namespace composer_tools
