#pragma once

#include <platform/ui/ViewController.hpp>

#include <QImage>
#include <QPointer>

namespace record {

// The captured still, fitted into the screen's safe area, over a checkerboard (light or dark with the appearance)
// where the format keeps transparency, else over black.
class PreviewImageCanvasViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    PreviewImageCanvasViewController(QImage image, bool isCheckerboardBackground);

    [[nodiscard]] const QImage& image() const { return image_; }
    [[nodiscard]] bool isCheckerboardBackground() const { return isCheckerboardBackground_; }
    void setCheckerboardBackground(bool checkerboard);
    // Applies the background flag to the view.
    void updateBackground();
    // Where the image shows, in the view's coordinates.
    [[nodiscard]] QRect imageRect() const;

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    QImage image_;
    bool isCheckerboardBackground_;
};

} // namespace record
