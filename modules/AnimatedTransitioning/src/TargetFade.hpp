#pragma once

#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QWidget>

namespace animated_transitioning {

// The alpha of a screen's root view during a transition; the view is back at full opacity when it ends.
class TargetFade {
public:
    explicit TargetFade(QWidget* view);
    ~TargetFade();
    TargetFade(const TargetFade&) = delete;
    TargetFade& operator=(const TargetFade&) = delete;

    void setAlpha(double alpha);
    [[nodiscard]] double alpha() const;

private:
    QPointer<QWidget> view_;
    QPointer<QGraphicsOpacityEffect> effect_;
};

} // namespace animated_transitioning
