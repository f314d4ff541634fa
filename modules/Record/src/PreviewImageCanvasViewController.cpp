#include "Record/PreviewImageCanvasViewController.hpp"

#include <Common/Constants.hpp>

#include <platform/ui/Appearance.hpp>
#include <platform/ui/SafeArea.hpp>

#include <QEvent>
#include <QPainter>

#include <functional>

namespace record {

namespace {

// Paints the background, then the image fitted into the safe area; follows appearance changes.
class ImageCanvasView : public QWidget {
public:
    explicit ImageCanvasView(std::function<void(QPainter&)> paint)
        : paint_(std::move(paint))
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint_(painter);
    }
    void changeEvent(QEvent* event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::PaletteChange) {
            update();
        }
    }

private:
    std::function<void(QPainter&)> paint_;
};

} // namespace

PreviewImageCanvasViewController::PreviewImageCanvasViewController(QImage image, bool isCheckerboardBackground)
    : image_(std::move(image))
    , isCheckerboardBackground_(isCheckerboardBackground)
{
}

std::unique_ptr<QWidget> PreviewImageCanvasViewController::loadView()
{
    return std::make_unique<ImageCanvasView>([this](QPainter& painter) {
        const QRect bounds = view()->rect();
        if (!isCheckerboardBackground_) {
            painter.fillRect(bounds, Qt::black);
        } else {
            const bool dark = platform::ui::appearanceOf(view()->palette()) == platform::ui::Appearance::dark;
            painter.fillRect(bounds,
                dark ? common::Constants::darkGreyCheckerboardColor() : common::Constants::lightCheckerboardColor());
        }
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(imageRect(), image_);
    });
}

void PreviewImageCanvasViewController::viewDidLoad()
{
    updateBackground();
}

void PreviewImageCanvasViewController::setCheckerboardBackground(bool checkerboard)
{
    isCheckerboardBackground_ = checkerboard;
    updateBackground();
}

void PreviewImageCanvasViewController::updateBackground()
{
    if (isViewLoaded()) {
        view()->update();
    }
}

QRect PreviewImageCanvasViewController::imageRect() const
{
    const QRect safe = platform::ui::safeAreaRect(*const_cast<PreviewImageCanvasViewController*>(this)->view());
    if (image_.isNull() || safe.isEmpty()) {
        return {};
    }
    const QSize fitted = image_.size().scaled(safe.size(), Qt::KeepAspectRatio);
    return { safe.left() + (safe.width() - fitted.width()) / 2, safe.top() + (safe.height() - fitted.height()) / 2,
        fitted.width(), fitted.height() };
}

} // namespace record
