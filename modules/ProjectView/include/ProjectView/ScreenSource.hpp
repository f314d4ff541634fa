#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QScreen>

#include <memory>
#include <vector>

namespace project_view {

// The displays attached to the machine and their comings and goings, so that tests can attach a display of
// their own. A display is named by its QScreen where there is one (fakes have none) and placed by its geometry.
class ScreenSource : public QObject {
    Q_OBJECT

public:
    struct Display {
        QPointer<QScreen> screen;
        QRect geometry;
        int id = 0;

        bool operator==(const Display& other) const { return id == other.id; }
    };

    // The displays, the main one first.
    [[nodiscard]] virtual std::vector<Display> displays() const = 0;

signals:
    void displayAdded(const project_view::ScreenSource::Display& display);
    void displayRemoved(const project_view::ScreenSource::Display& display);
};

// The application's screens.
class ApplicationScreenSource : public ScreenSource {
    Q_OBJECT

public:
    ApplicationScreenSource();
    [[nodiscard]] std::vector<Display> displays() const override;

private:
    [[nodiscard]] static Display displayOf(QScreen* screen);
};

} // namespace project_view
