#pragma once

#include <QGraphicsOpacityEffect>
#include <QWidget>

namespace composer_view {

// A view's opacity, 1 without an effect.
inline void setAlpha(QWidget* view, double alpha)
{
    auto* effect = qobject_cast<QGraphicsOpacityEffect*>(view->graphicsEffect());
    if (alpha >= 1) {
        if (effect != nullptr) {
            view->setGraphicsEffect(nullptr);
        }
        return;
    }
    if (effect == nullptr) {
        effect = new QGraphicsOpacityEffect(view);
        view->setGraphicsEffect(effect);
    }
    effect->setOpacity(alpha);
}

} // namespace composer_view
