#include "TargetFade.hpp"

namespace animated_transitioning {

TargetFade::TargetFade(QWidget* view)
    : view_(view)
{
    if (view_) {
        effect_ = new QGraphicsOpacityEffect(view_);
        effect_->setOpacity(1);
        view_->setGraphicsEffect(effect_); // the view owns it
    }
}

TargetFade::~TargetFade()
{
    if (view_ && effect_ && view_->graphicsEffect() == effect_) {
        view_->setGraphicsEffect(nullptr);
    }
}

void TargetFade::setAlpha(double alpha)
{
    if (effect_) {
        effect_->setOpacity(alpha);
    }
}

double TargetFade::alpha() const { return effect_ ? effect_->opacity() : 1; }

} // namespace animated_transitioning
