#pragma once

#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>

#include <QImage>
#include <QWidget>

namespace common {

// A button showing an image, with a title under it. Both fit whatever bounds the view is given: the title takes
// one line at the bottom, its font made smaller (down to smallestTitleSize) until the title fits the width, and the
// button fills what is above it with an image of at most imageSize. Image and title take the label colour of the
// appearance shown, and change with it.
class LabeledImageButtonView : public QWidget {
    Q_OBJECT

public:
    static constexpr int imageSize = 32;
    static constexpr int titleSize = 11;
    static constexpr int smallestTitleSize = 8;

    LabeledImageButtonView(const QImage& image, const QString& title, QWidget* parent = nullptr);

    platform::ui::Button* button() const { return button_; }
    platform::ui::Label* titleLabel() const { return titleLabel_; }
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void layoutContents();
    void applyColors();

    platform::ui::Button* button_;
    platform::ui::Label* titleLabel_;
};

} // namespace common
