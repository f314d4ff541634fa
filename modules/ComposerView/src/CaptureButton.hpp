#pragma once

#include <platform/ui/Button.hpp>

#include <QImage>

namespace composer_view {

// The capture button: its title in white over a named background picture, both chosen by the capture type.
class CaptureButton final : public platform::ui::Button {
public:
    explicit CaptureButton(QWidget* parent = nullptr);

    void setBackgroundImage(const QString& name);
    [[nodiscard]] const QString& backgroundImageName() const { return backgroundName_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString backgroundName_;
    QImage background_;
};

} // namespace composer_view
