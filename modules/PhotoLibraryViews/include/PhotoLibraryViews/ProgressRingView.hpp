#pragma once

#include <QImage>
#include <QWidget>

namespace photo_library_views {

// The download indicator over a grid item: a white disc from which the part not yet done is cut away, so that a
// white ring 3 points wide and a white sector filling clockwise from twelve o'clock remain. The owner sets
// `progress` and calls update(); values outside 0 to 1 are drawn as they are.
class ProgressRingView final : public QWidget {
public:
    explicit ProgressRingView(QWidget* parent = nullptr);

    float progress = 0;

    // The ring of a square of `side` points at the given pixel ratio, on transparency.
    [[nodiscard]] static QImage render(float progress, double side, double devicePixelRatio);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace photo_library_views
