#pragma once

#include <QMovie>
#include <QWidget>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace platform::ui {

// An animated GIF from a file, looping forever, drawn scaled to the view. Decoded frames are kept only when the
// whole animation (frames × width × height × 4 bytes) fits the memory limit; otherwise each frame is decoded when
// it is due.
class AnimatedImageView : public QWidget {
    Q_OBJECT

public:
    static constexpr std::int64_t defaultMemoryLimit = 50'000'000;

    explicit AnimatedImageView(
        const std::filesystem::path& file, std::int64_t memoryLimit = defaultMemoryLimit, QWidget* parent = nullptr);
    ~AnimatedImageView() override;

    // The decoded size of every frame at once.
    [[nodiscard]] static std::int64_t estimatedBytes(int frameCount, QSize frameSize);

    [[nodiscard]] bool isValid() const { return movie_ && movie_->isValid(); }
    [[nodiscard]] bool isAnimating() const { return movie_ && movie_->state() == QMovie::Running; }
    [[nodiscard]] bool cachesFrames() const { return movie_ && movie_->cacheMode() == QMovie::CacheAll; }
    [[nodiscard]] int frameCount() const { return movie_ ? movie_->frameCount() : 0; }
    [[nodiscard]] QImage currentImage() const { return movie_ ? movie_->currentImage() : QImage(); }
    void startAnimating();
    void stopAnimating();
    // Stops and lets go of the file and its frames; the view then draws nothing.
    void clear();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::unique_ptr<QMovie> movie_;
    bool isRestarting_ = false;
};

} // namespace platform::ui
