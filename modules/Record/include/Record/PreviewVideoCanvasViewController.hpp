#pragma once

#include <platform/media/MoviePlayer.hpp>
#include <platform/reactive/Disposable.hpp>
#include <platform/ui/Label.hpp>
#include <platform/ui/ViewController.hpp>

#include <QPointer>
#include <QProgressBar>
#include <QWidget>

#include <memory>

namespace record {

// Shows a player's picture fitted into the view, keeping its aspect; what the picture leaves free or transparent
// shows what lies behind.
class PreviewVideoPlayerView : public QWidget {
    Q_OBJECT

public:
    explicit PreviewVideoPlayerView(QWidget* parent = nullptr);

    [[nodiscard]] const std::shared_ptr<platform::media::MoviePlayer>& player() const { return player_; }
    void setPlayer(std::shared_ptr<platform::media::MoviePlayer> player);
    // Where the picture is drawn; empty without a picture.
    [[nodiscard]] QRect pictureRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<platform::media::MoviePlayer> player_;
    platform::reactive::Disposable pictureSubscription_;
    QImage picture_;
};

// The canvas of a recorded movie's preview: the movie over a checkerboard, and a small panel, hidden until an
// export runs, reading "Preparing your video..." over a progress bar.
class PreviewVideoCanvasViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    static constexpr QSize progressPanelSize { 216, 80 };
    static constexpr int progressPanelCornerRadius = 7;
    static constexpr int progressBarWidth = 180;

    PreviewVideoCanvasViewController();
    ~PreviewVideoCanvasViewController() override;

    [[nodiscard]] PreviewVideoPlayerView* playerView() const { return _playerView; }
    [[nodiscard]] QWidget* progressContainerView() const { return _progressContainerView; }
    [[nodiscard]] platform::ui::Label* progressLabel() const { return _progressLabel; }
    [[nodiscard]] QProgressBar* progressView() const { return _progressView; }
    // The progress bar's value, 0 to 1.
    void setProgress(float progress);

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;

private:
    void layOut();

    QPointer<PreviewVideoPlayerView> _playerView;
    QPointer<QWidget> _progressContainerView;
    QPointer<platform::ui::Label> _progressLabel;
    QPointer<QProgressBar> _progressView;
};

} // namespace record
