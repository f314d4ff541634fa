#include <Common/MediaUtilities.hpp>

#include <Common/ViewUtilitiesTraits.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace common {
namespace {

// Thumbnail metrics, in points.
constexpr double bandHeight = 18;
constexpr double margin = 5;
constexpr double fontSize = 12;
constexpr QSizeF badgeSize(16, 10);

const QString& thumbnailFontFamily()
{
    // Made once; the family of the application's font, as system text uses.
    static const QString family = QGuiApplication::font().family();
    return family;
}

// The drawn video badge, for when the badge image cannot be read: a camera body with its lens cone, white,
// filling `rect`.
void drawFallbackVideoBadge(QPainter& painter, const QRectF& rect)
{
    const double w = rect.width();
    const double h = rect.height();
    QPainterPath body;
    body.addRoundedRect(QRectF(rect.left(), rect.top(), w * 0.68, h), h * 0.18, h * 0.18);
    QPainterPath lens;
    lens.moveTo(rect.left() + w * 0.72, rect.top() + h * 0.38);
    lens.lineTo(rect.right(), rect.top());
    lens.lineTo(rect.right(), rect.bottom());
    lens.lineTo(rect.left() + w * 0.72, rect.top() + h * 0.62);
    lens.closeSubpath();
    painter.fillPath(body, Qt::white);
    painter.fillPath(lens, Qt::white);
}

const QImage& videoBadgeImage()
{
    // Named images are found among the module's resources without registering them.
    static const QImage image = platform::ui::namedImage(QStringLiteral("img_video"));
    return image;
}

void drawVideoBadge(QPainter& painter, const QRectF& rect)
{
    const QImage& image = videoBadgeImage();
    if (image.isNull()) {
        drawFallbackVideoBadge(painter, rect);
        return;
    }
    painter.drawImage(rect, image);
}

QString statusText(int state, const char* activeText)
{
    switch (state) {
    case 0:
        return QStringLiteral("unknown");
    case 1:
        return QString::fromLatin1(activeText);
    case 2:
        return QStringLiteral("completed");
    case 3:
        return QStringLiteral("failed");
    case 4:
        return QStringLiteral("cancelled");
    default:
        return QStringLiteral("<unimplemented description>");
    }
}

} // namespace

QImage makeVideoThumbnail(const QImage& frame, const QSizeF& size, double durationSeconds)
{
    return makeVideoThumbnail(frame, size, durationSeconds, mainScreenScale());
}

QImage makeVideoThumbnail(const QImage& frame, const QSizeF& size, double durationSeconds, double screenScale)
{
    const double s = screenScale;
    const QSize pixels(static_cast<int>(std::ceil(size.width() * s)), static_cast<int>(std::ceil(size.height() * s)));
    QImage thumbnail(pixels, QImage::Format_ARGB32_Premultiplied);
    if (thumbnail.isNull()) {
        return thumbnail;
    }
    thumbnail.fill(Qt::transparent);
    const double width = pixels.width();
    const double height = pixels.height();

    QPainter painter(&thumbnail);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform | QPainter::TextAntialiasing);
    if (!frame.isNull()) {
        // Cover the whole thumbnail, centred.
        const double iw = frame.width();
        const double ih = frame.height();
        const double g = (iw > 0 && ih > 0) ? std::max(width / iw, height / ih) : 1.0;
        painter.drawImage(QRectF((width - iw * g) / 2, (height - ih * g) / 2, iw * g, ih * g), frame);
    }

    painter.fillRect(QRectF(0, height - bandHeight * s, width, bandHeight * s), QColor(0, 0, 0, 102));

    drawVideoBadge(painter,
        QRectF(
            margin * s, height - badgeSize.height() * s - margin * s, badgeSize.width() * s, badgeSize.height() * s));

    QFont font(thumbnailFontFamily());
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(fontSize * s))));
    const QString text = videoDurationText(durationSeconds);
    const QRectF glyphs = QFontMetricsF(font).tightBoundingRect(text);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QPointF(width - margin * s - glyphs.right(), height - margin * s), text);
    return thumbnail;
}

QString videoDurationText(double durationSeconds)
{
    if (!std::isfinite(durationSeconds) || durationSeconds < 0) {
        return QStringLiteral("0:00");
    }
    // Rounding the whole duration first keeps the seconds below 60. The cap lies beyond any real video and
    // keeps the rounding within range.
    const auto total = static_cast<long long>(std::llround(std::min(durationSeconds, 1e15)));
    return QString::asprintf("%lld:%02lld", total / 60, total % 60);
}

QString assetReaderStatusText(int state)
{
    return statusText(state, "reading");
}

QString assetWriterStatusText(int state)
{
    return statusText(state, "writing");
}

} // namespace common
