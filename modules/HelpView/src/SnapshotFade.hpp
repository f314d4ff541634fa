#pragma once

#include <platform/ui/Animation.hpp>

#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace help_view {

// Fades a widget in or out by fading a picture of it. An opacity effect cannot be laid over a web view (its
// picture blends toward black), so the widget hides while a still of it fades in its place; a widget faded
// in shows again at the end, one faded out stays hidden.
class SnapshotFade : public QWidget {
    Q_OBJECT

public:
    // Starts the fade; the overlay deletes itself when it ends. `finished` runs after the widget's last state
    // is set (with false when a newer fade of the same widget took over).
    static platform::ui::Animation run(
        QWidget* target, double from, double to, int milliseconds, std::function<void(bool)> finished = {});

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    SnapshotFade(QWidget* target, QPixmap picture);

    QPointer<QWidget> target_;
    QPixmap picture_;
    double opacity_ = 1;
};

} // namespace help_view
