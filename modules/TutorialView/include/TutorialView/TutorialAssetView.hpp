#pragma once

#include <TutorialView/CropTransform.hpp>

#include <QElapsedTimer>
#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QWidget>

#include <memory>
#include <optional>

namespace tutorial_view {

// A page's asset in its 16:9 frame: the picture (or the video's current frame) fitted into the frame and
// zoomed by the crop transform, clipped to the frame.
class TutorialAssetView : public QWidget {
    Q_OBJECT

public:
    explicit TutorialAssetView(QWidget* parent = nullptr);

    void setImage(const QImage& image);
    [[nodiscard]] const QImage& image() const { return image_; }
    void setCrop(const QSizeF& assetSize, const std::optional<QRectF>& cropRect);
    [[nodiscard]] CropTransform cropTransform() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
    QSizeF assetSize_;
    std::optional<QRectF> cropRect_;
};

// A muted video that loops for as long as the view lives, playing while the view is shown. Frames are decoded on
// a queue of the view's own, so neither probing nor decoding ever holds up the GUI thread.
class TutorialVideoView : public TutorialAssetView {
    Q_OBJECT

public:
    TutorialVideoView(const QString& path, QSize fallbackSize, QWidget* parent = nullptr);
    ~TutorialVideoView() override;

    [[nodiscard]] QSize videoSize() const { return videoSize_; }
    [[nodiscard]] bool isPlaying() const;
    [[nodiscard]] int framesShown() const { return framesShown_; }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    struct Decoder;
    void tick();

    std::shared_ptr<Decoder> decoder_;
    QTimer* timer_;
    QElapsedTimer clock_;
    double played_ = 0;
    bool frameRequested_ = false;
    QSize videoSize_;
    int framesShown_ = 0;
};

} // namespace tutorial_view
