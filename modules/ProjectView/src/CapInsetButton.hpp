#pragma once

#include <platform/ui/Button.hpp>

#include <QImage>

namespace project_view {

// A button drawn over a stretchable background image: the corners (cap inset wide) keep their size, the edges
// and middle stretch to the button's size.
class CapInsetButton : public platform::ui::Button {
    Q_OBJECT

public:
    explicit CapInsetButton(QWidget* parent = nullptr);

    [[nodiscard]] QImage backgroundImage() const { return background_; }
    // A null image draws no background.
    void setBackgroundImage(const QImage& image, double capInset);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage background_;
    double capInset_ = 0;
};

} // namespace project_view
