#pragma once

#include <AnimatedTransitioning/TransitionPlacement.hpp>

#include <MetalGlobals/RenderableMTKView.hpp>
#include <Model/ComposedElement.hpp>

#include <platform/async/Semaphore.hpp>

#include <QImage>
#include <QRect>
#include <QTransform>

#include <functional>
#include <memory>

namespace animated_transitioning {

// Draws one layer flying between two placements while the editor presents or dismisses a tool screen: a
// transparent GPU view over the transition's container that draws only when asked, once per display frame.
// GUI thread only.
class ComposerAnimatedTransitioningView : public metal_globals::RenderableMTKView {
    Q_OBJECT

public:
    // The transforms map element space into the container's coordinates; the frame is the container's bounds.
    ComposerAnimatedTransitioningView(model::ComposedElement composedElement, const QTransform& fromTransform,
        const QTransform& toTransform, const QRect& frame, QWidget* parent = nullptr);
    ~ComposerAnimatedTransitioningView() override;

    // Draws the layer at the progress (0 the start placement, 1 the end). With a completion it waits for a draw
    // in progress and calls the completion after its own draw; without one a busy view skips the frame.
    virtual void render(double progress, const std::function<void()>& completion = {});

    // Returns once no draw is in progress.
    void waitForDraw();

    // A picture of the screen that fades while the element flies, drawn under the element at `frame` (in this
    // view's coordinates) with the given opacity from the next render on; a null picture draws none.
    void setBackdrop(const QImage& picture, const QRect& frame);
    void setBackdropOpacity(double opacity) { backdropOpacity_ = opacity; }
    [[nodiscard]] bool hasBackdrop() const { return backdrop_ != nullptr; }

    [[nodiscard]] const TransitionPlacements& placements() const { return placements_; }
    // Element space onto normalised device coordinates at the progress.
    [[nodiscard]] QTransform frameTransform(double progress) const;

protected:
    [[nodiscard]] const model::ComposedElement& composedElement() const { return composedElement_; }

private:
    [[nodiscard]] std::shared_ptr<metal_globals::MetalRenderer> backdropRenderer() const;

    platform::async::Semaphore semaphore_ { 1 };
    model::ComposedElement composedElement_;
    TransitionPlacements placements_;
    QTransform viewToRendererTransform_;
    std::shared_ptr<platform::gpu::Texture> backdrop_;
    // The unit quad onto the backdrop's frame, in normalised device coordinates.
    QTransform backdropTransform_;
    double backdropOpacity_ = 1;
};

} // namespace animated_transitioning
