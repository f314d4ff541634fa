#pragma once

#include <platform/ui/Button.hpp>
#include <platform/ui/Label.hpp>

#include <QImage>
#include <QWidget>

namespace common {

// A button showing an image, with a title under it.
class LabeledImageButtonView : public QWidget {
    Q_OBJECT

public:
    static constexpr int imageSize = 32;

    LabeledImageButtonView(const QImage& image, const QString& title, QWidget* parent = nullptr);

    platform::ui::Button* button() const { return button_; }
    platform::ui::Label* titleLabel() const { return titleLabel_; }

private:
    platform::ui::Button* button_;
    platform::ui::Label* titleLabel_;
};

} // namespace common
