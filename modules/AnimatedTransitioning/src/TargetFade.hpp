#pragma once

#include "SnapshotOpacityEffect.hpp"

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace animated_transitioning {

class ComposerAnimatedTransitioningView;

// The alpha of a screen's root view during a transition. With a flying view the screen fades as a picture drawn
// under the element in that view, and its own widgets draw nothing from the first frame that shows the picture:
// a step of the fade then only draws the flying view again. Without one the screen's widgets fade as one picture
// of them. Either way the picture is taken again when a child of the screen is shown or hidden (a side hiding its
// copy of the element), and the view is back at full opacity, drawn live, when the fade ends.
class TargetFade final : public QObject {
public:
    explicit TargetFade(QWidget* view, ComposerAnimatedTransitioningView* flyingView = nullptr);
    ~TargetFade() override;
    TargetFade(const TargetFade&) = delete;
    TargetFade& operator=(const TargetFade&) = delete;

    // Takes effect with the flying view's next frame.
    void setAlpha(double alpha);
    [[nodiscard]] double alpha() const { return alpha_; }
    // The flying view has drawn a frame: once that frame carried the picture, the widgets stop drawing.
    void frameDrawn();
    // Whether the flying view draws the screen's picture.
    [[nodiscard]] bool isDrawnByFlyingView() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateBackdrop();

    QPointer<QWidget> view_;
    QPointer<SnapshotOpacityEffect> effect_;
    QPointer<ComposerAnimatedTransitioningView> flyingView_;
    // Kept for the pictures taken again mid-flight, which then allocate nothing.
    QImage picture_;
    double alpha_ = 1;
    bool needsPicture_ = true;
    bool backdropShown_ = false;
};

} // namespace animated_transitioning
