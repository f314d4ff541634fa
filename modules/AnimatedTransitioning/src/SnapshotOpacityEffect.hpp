#pragma once

#include <QGraphicsOpacityEffect>
#include <QPixmap>
#include <QPointer>
#include <QTransform>
#include <QWidget>

class QPaintDevice;

namespace animated_transitioning {

// An opacity effect that fades one picture of its view instead of drawing the view and all its children again
// for every step of the fade. The picture is taken again when the view or one of its children is shown, hidden,
// moved or resized; a child that only repaints keeps its old look until the fade ends. At full opacity the view
// draws live.
class SnapshotOpacityEffect final : public QGraphicsOpacityEffect {
public:
    explicit SnapshotOpacityEffect(QWidget* view);

    // Drops the picture; the next draw takes a new one.
    void invalidateSnapshot();
    // While set, the view draws live whatever the opacity (to take a picture of the view itself).
    void setDrawsLive(bool drawsLive) { drawsLive_ = drawsLive; }
    [[nodiscard]] bool hasSnapshot() const { return !snapshot_.isNull(); }

protected:
    void draw(QPainter* painter) override;
    void sourceChanged(ChangeFlags flags) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    QPixmap snapshot_;
    QPoint offset_;
    // Where the picture was taken for: a draw into another device or at another place takes a new one.
    const QPaintDevice* device_ = nullptr;
    QTransform transform_;
    bool drawsLive_ = false;
};

} // namespace animated_transitioning
