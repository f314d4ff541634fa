#pragma once

#include <platform/ui/Button.hpp>

#include <QImage>

namespace record {

// A toolbar button with its tinted image above its title, and a second image for its selected state.
class PreviewToolbarButton : public platform::ui::Button {
    Q_OBJECT

public:
    PreviewToolbarButton(const QString& title, const QString& imageName, const QString& selectedImageName = {});

    [[nodiscard]] bool isSelected() const { return selected_; }
    void setSelected(bool selected);
    // The image the button shows now.
    [[nodiscard]] QString currentImageName() const { return selected_ && !selectedImageName_.isEmpty() ? selectedImageName_ : imageName_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString imageName_;
    QString selectedImageName_;
    QImage normalImage_;
    QImage selectedImage_;
    bool selected_ = false;
};

} // namespace record
