#pragma once

#include <platform/reactive/Observable.hpp>

#include <QAbstractButton>
#include <QColor>

namespace platform::ui {

// An on/off toggle: a checkable button painted as a rounded track with a round knob, the knob on the right
// and the track filled with the on colour while checked. A click flips it and emits clicked(bool).
class Switch : public QAbstractButton {
    Q_OBJECT

public:
    explicit Switch(QWidget* parent = nullptr);

    // The new state after each flip by the user.
    reactive::Observable<bool> toggles() const;

    QColor onColor() const { return onColor_; }
    void setOnColor(const QColor& color);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor onColor_;
};

} // namespace platform::ui
