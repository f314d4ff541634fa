#pragma once

#include <platform/reactive/Observable.hpp>

#include <QColor>
#include <QImage>
#include <QPushButton>

namespace platform::ui {

// A flat push button with a title colour and an optional image. With a tint colour set, the image is drawn
// as a template: its shape (alpha) filled with the tint.
class Button : public QPushButton {
    Q_OBJECT

public:
    explicit Button(QWidget* parent = nullptr);

    // One event per click (a press and release inside the button, or the keyboard's activation).
    reactive::Observable<reactive::Unit> clicks() const;

    QColor titleColor() const;
    // Colour of the title while the button is enabled; the disabled look stays the style's.
    void setTitleColor(const QColor& color);

    QImage image() const { return image_; }
    void setImage(const QImage& image);

    // Shown instead of the image while the button is selected; none keeps the image.
    QImage selectedImage() const { return selectedImage_; }
    void setSelectedImage(const QImage& image);
    // A state of the button's own, apart from a check state: a tool that is chosen, a toggle that is on.
    bool isSelected() const { return selected_; }
    void setSelected(bool selected);

    QColor tintColor() const { return tintColor_; }
    void setTintColor(const QColor& color);

private:
    void updateIcon();

    QImage image_;
    QImage selectedImage_;
    bool selected_ = false;
    QColor tintColor_;
};

// The image's shape filled with one colour: every pixel takes the colour, scaled by the pixel's alpha.
QImage tintedImage(const QImage& image, const QColor& color);

} // namespace platform::ui
