#include "App/WindowPlacement.hpp"

#include <QDataStream>
#include <QEvent>
#include <QGuiApplication>
#include <QIODevice>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace app {

namespace {

// Qt's own saveGeometry() is not used: its restoreGeometry() pushes a window down to leave room for a title bar
// it assumes, so a window without one (no window manager, or one that draws none) came back lower each time.
constexpr quint32 placementMagic = 0x706c6163; // "plac"
// Version 1 kept no frame.
constexpr quint16 placementVersionWithoutFrame = 1;
constexpr quint16 placementVersion = 2;
// No window reaches further: a saved place beyond it is damaged.
constexpr int placementReach = QWIDGETSIZE_MAX;

qint64 overlapArea(const QRect& one, const QRect& other)
{
    const QRect common = one.intersected(other);
    return common.isEmpty() ? 0 : qint64(common.width()) * common.height();
}

QList<QRect> screensAvailableAreas()
{
    QList<QRect> areas;
    if (QScreen* primary = QGuiApplication::primaryScreen()) {
        areas.append(primary->availableGeometry());
    }
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen != QGuiApplication::primaryScreen()) {
            areas.append(screen->availableGeometry());
        }
    }
    return areas;
}

// A saved frame with a negative side, or one that leaves no room for a client on any screen, is damaged.
bool isPlausibleFrame(const QMargins& frame, const QList<QRect>& availableAreas)
{
    if (frame.left() < 0 || frame.top() < 0 || frame.right() < 0 || frame.bottom() < 0) {
        return false;
    }
    // In 64 bits: the sides may be anything up to the largest int.
    const qint64 width = qint64(frame.left()) + frame.right() + 1;
    const qint64 height = qint64(frame.top()) + frame.bottom() + 1;
    return availableAreas.isEmpty()
        || std::any_of(availableAreas.cbegin(), availableAreas.cend(),
            [&](const QRect& area) { return width <= area.width() && height <= area.height(); });
}

// Where a span of `length` starting at `start` goes between `first` and `last`: the start wins when it is longer.
int boundedStart(int start, int length, int first, int last)
{
    return std::max(first, std::min(start, last - length + 1));
}

// The frame the window manager drew; nothing while the window is not framed.
QMargins frameOf(const QWidget& window)
{
    const QRect client = window.geometry();
    const QRect frame = window.frameGeometry();
    return { client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
        frame.bottom() - client.bottom() };
}

// Watches the window until its frame is known, then fits it once and goes.
class FramedRefit : public QObject {
public:
    explicit FramedRefit(QWidget& window)
        : QObject(&window)
        , window_(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowStateChange:
        case QEvent::ActivationChange:
            refitOnceFramed();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    void refitOnceFramed()
    {
        QWidget& window = window_;
        const QMargins frame = frameOf(window);
        if (!window.isVisible() || frame.isNull()) {
            return;
        }
        window.removeEventFilter(this);
        if (!window.isMaximized() && !window.isFullScreen()) {
            const QRect fitted = fittedPlacement(window.geometry(), frame, screensAvailableAreas());
            if (fitted != window.geometry()) {
                window.setGeometry(fitted);
            }
        }
        deleteLater();
    }

    // Its parent: it goes with the window.
    QWidget& window_;
};

} // namespace

QByteArray savedPlacement(const QWidget& window)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << placementMagic << placementVersion << window.normalGeometry() << window.isMaximized() << frameOf(window);
    return bytes;
}

bool restorePlacement(QWidget& window, const QByteArray& saved)
{
    QDataStream stream(saved);
    stream.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    QRect normal;
    bool maximised = false;
    QMargins frame = expectedFrame;
    stream >> magic >> version >> normal >> maximised;
    if (version == placementVersion) {
        stream >> frame;
    }
    if (stream.status() != QDataStream::Ok || magic != placementMagic
        || (version != placementVersion && version != placementVersionWithoutFrame) || !normal.isValid()
        || !QRect(-placementReach, -placementReach, 2 * placementReach, 2 * placementReach).contains(normal)) {
        return false;
    }
    const QList<QRect> areas = screensAvailableAreas();
    if (!isPlausibleFrame(frame, areas)) {
        frame = expectedFrame;
    }
    window.setGeometry(fittedPlacement(normal, frame, areas));
    if (maximised) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    return true;
}

QSize firstSize(const QSize& preferred, const QMargins& frame, const QRect& availableArea)
{
    const QSize room = availableArea.size().shrunkBy(frame);
    return preferred.boundedTo(room.expandedTo(QSize(1, 1)));
}

void fitFirstSize(QWidget& window)
{
    if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        window.resize(firstSize(window.size(), expectedFrame, primary->availableGeometry()));
    }
}

void refitWhenFramed(QWidget& window)
{
    new FramedRefit(window); // a child of the window, gone once it has fitted it
}

QRect fittedPlacement(const QRect& saved, const QMargins& frame, const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty()) {
        return saved;
    }
    const QRect framed = saved.marginsAdded(frame);
    const auto most = std::max_element(
        availableAreas.cbegin(), availableAreas.cend(), [&framed](const QRect& one, const QRect& other) {
            return overlapArea(framed, one) < overlapArea(framed, other);
        });
    const QRect& area = overlapArea(framed, *most) > 0 ? *most : availableAreas.first();
    // Never smaller than the frame itself, whatever the screen.
    const QSize smallest(frame.left() + frame.right() + 1, frame.top() + frame.bottom() + 1);
    QRect fitted(framed.topLeft(), framed.size().boundedTo(area.size()).expandedTo(smallest));
    fitted.moveLeft(boundedStart(fitted.left(), fitted.width(), area.left(), area.right()));
    fitted.moveTop(boundedStart(fitted.top(), fitted.height(), area.top(), area.bottom()));
    return fitted.marginsRemoved(frame);
}

} // namespace app
