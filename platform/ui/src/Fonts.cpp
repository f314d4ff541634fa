#include <platform/ui/Fonts.hpp>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace platform::ui {

QFont systemFont(qreal pixelSize)
{
    QFont font = QGuiApplication::font();
    const qreal size = std::isfinite(pixelSize) ? std::clamp(pixelSize, 1.0, 4096.0) : 1.0;
    font.setPixelSize(static_cast<int>(std::lround(size)));
    return font;
}

int textWidth(const QFont& font, const QString& text)
{
    if (!Qt::mightBeRichText(text)) {
        return QFontMetrics(font).horizontalAdvance(text);
    }
    QTextDocument document;
    document.setDocumentMargin(0);
    document.setDefaultFont(font);
    document.setHtml(text);
    return static_cast<int>(std::ceil(document.idealWidth()));
}

QFont fittingFont(QFont font, const QString& text, int width, int pixelSize, int smallestPixelSize)
{
    int size = std::max(pixelSize, 1);
    font.setPixelSize(size);
    while (size > std::max(smallestPixelSize, 1) && textWidth(font, text) > width) {
        font.setPixelSize(--size);
    }
    return font;
}

} // namespace platform::ui
