#pragma once

#include <QPointer>
#include <QWindow>

#include <functional>
#include <memory>

class QTimer;

namespace metal_globals {

// Seconds of the monotonic clock that animators and frame sources share.
double currentMediaTime();

// A source of display frames on the GUI thread: calls its callback once per frame while unpaused, with the time
// the frame will be shown (targetTimestamp). Once invalidated it never fires again.
class DisplayLink {
public:
    using Callback = std::function<void(const DisplayLink&)>;

    virtual ~DisplayLink() = default;
    virtual void setCallback(Callback callback) = 0;
    virtual void setPreferredFramesPerSecond(int framesPerSecond) = 0;
    virtual void setPaused(bool paused) = 0;
    [[nodiscard]] virtual bool isPaused() const = 0;
    virtual void invalidate() = 0;
    [[nodiscard]] virtual double targetTimestamp() const = 0;
};

// Frames from a precise timer at the preferred rate (60 per second unless set).
class TimerDisplayLink final : public DisplayLink {
public:
    TimerDisplayLink();
    ~TimerDisplayLink() override;

    void setCallback(Callback callback) override;
    void setPreferredFramesPerSecond(int framesPerSecond) override;
    void setPaused(bool paused) override;
    [[nodiscard]] bool isPaused() const override;
    void invalidate() override;
    [[nodiscard]] double targetTimestamp() const override { return targetTimestamp_; }

private:
    void fire();

    std::unique_ptr<QTimer> timer_;
    Callback callback_;
    double frameInterval_ = 1.0 / 60.0;
    double targetTimestamp_ = 0;
    bool paused_ = true;
    bool invalidated_ = false;
};

// Frames paced by a window's own frame clock (its update requests, which follow the display where the platform
// supports it).
class WindowDisplayLink final : public QObject, public DisplayLink {
public:
    explicit WindowDisplayLink(QWindow* window);

    void setCallback(Callback callback) override;
    void setPreferredFramesPerSecond(int framesPerSecond) override;
    void setPaused(bool paused) override;
    [[nodiscard]] bool isPaused() const override { return paused_; }
    void invalidate() override;
    [[nodiscard]] double targetTimestamp() const override { return targetTimestamp_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWindow> window_;
    Callback callback_;
    double frameInterval_ = 1.0 / 60.0;
    double targetTimestamp_ = 0;
    bool paused_ = true;
    bool invalidated_ = false;
};

} // namespace metal_globals
