#pragma once

#include <QWidget>

namespace record {

// A thin bar filled from the left by its progress (0 ... 1), drawn at once without animation.
class ProgressView : public QWidget {
    Q_OBJECT

public:
    static constexpr int barHeight = 4;

    ProgressView();

    [[nodiscard]] float progress() const { return progress_; }
    // Kept within 0 ... 1.
    void setProgress(float progress);

    [[nodiscard]] QSize sizeHint() const override { return { 100, barHeight }; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float progress_ = 0;
};

} // namespace record
