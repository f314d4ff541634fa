#include "App/WindowPlacement.hpp"

#include <QDataStream>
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
constexpr quint16 placementVersion = 1;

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

} // namespace

QByteArray savedPlacement(const QWidget& window)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(QDataStream::Qt_6_0);
    stream << placementMagic << placementVersion << window.normalGeometry() << window.isMaximized();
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
    stream >> magic >> version >> normal >> maximised;
    if (stream.status() != QDataStream::Ok || magic != placementMagic || version != placementVersion
        || !normal.isValid()) {
        return false;
    }
    window.setGeometry(fittedPlacement(normal, screensAvailableAreas()));
    if (maximised) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
    }
    return true;
}

QRect fittedPlacement(const QRect& saved, const QList<QRect>& availableAreas)
{
    if (availableAreas.isEmpty()) {
        return saved;
    }
    const auto most = std::max_element(availableAreas.cbegin(), availableAreas.cend(),
        [&saved](const QRect& one, const QRect& other) { return overlapArea(saved, one) < overlapArea(saved, other); });
    const QRect& area = overlapArea(saved, *most) > 0 ? *most : availableAreas.first();
    QRect fitted(saved.topLeft(), saved.size().boundedTo(area.size()));
    fitted.moveLeft(std::clamp(fitted.left(), area.left(), area.right() - fitted.width() + 1));
    fitted.moveTop(std::clamp(fitted.top(), area.top(), area.bottom() - fitted.height() + 1));
    return fitted;
}

} // namespace app
