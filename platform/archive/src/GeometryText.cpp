#include "GeometryText.hpp"

#include <charconv>
#include <cmath>
#include <string>

namespace platform::archive::detail {

QString formatNumber(double value)
{
    if (value == 0) {
        value = 0; // no "-0"
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString formatNumber(float value)
{
    if (value == 0) {
        value = 0;
    }
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return QString::fromLatin1(buffer, static_cast<qsizetype>(result.ptr - buffer));
}

QString formatNumbers(const std::vector<double>& values, bool pairs, char open, char close)
{
    QString text(QChar::fromLatin1(open));
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) {
            text += QStringLiteral(", ");
        }
        if (pairs && i % 2 == 0) {
            text += QChar::fromLatin1(open);
        }
        text += formatNumber(values[i]);
        if (pairs && i % 2 == 1) {
            text += QChar::fromLatin1(close);
        }
    }
    text += QChar::fromLatin1(close);
    return text;
}

std::optional<std::vector<double>> parseNumbers(const QString& text, std::size_t count)
{
    if (text.size() > 4096) {
        return std::nullopt;
    }
    const std::string latin = text.toStdString();
    std::vector<double> values;
    std::size_t at = 0;
    while (at < latin.size()) {
        const char c = latin[at];
        if (c == '{' || c == '}' || c == '[' || c == ']' || c == ',' || c == ' ') {
            ++at;
            continue;
        }
        double value = 0;
        const auto result = std::from_chars(latin.data() + at, latin.data() + latin.size(), value);
        // Infinities stay: a null rectangle is stored as "{{inf, inf}, {0, 0}}". NaN is never a stored value.
        if (result.ec != std::errc() || std::isnan(value) || values.size() == count) {
            return std::nullopt;
        }
        values.push_back(value);
        at = static_cast<std::size_t>(result.ptr - latin.data());
    }
    if (values.size() != count) {
        return std::nullopt;
    }
    return values;
}

} // namespace platform::archive::detail

namespace platform::archive::detail {

QString pointText(QPointF point)
{
    return formatNumbers({ point.x(), point.y() });
}
QString sizeText(QSizeF size)
{
    return formatNumbers({ size.width(), size.height() });
}
QString rectText(const QRectF& rect)
{
    return formatNumbers({ rect.x(), rect.y(), rect.width(), rect.height() }, true);
}

std::optional<QPointF> pointFromText(const QString& text)
{
    const auto v = parseNumbers(text, 2);
    return v ? std::optional(QPointF((*v)[0], (*v)[1])) : std::nullopt;
}

std::optional<QSizeF> sizeFromText(const QString& text)
{
    const auto v = parseNumbers(text, 2);
    return v ? std::optional(QSizeF((*v)[0], (*v)[1])) : std::nullopt;
}

std::optional<QRectF> rectFromText(const QString& text)
{
    const auto v = parseNumbers(text, 4);
    return v ? std::optional(QRectF((*v)[0], (*v)[1], (*v)[2], (*v)[3])) : std::nullopt;
}

} // namespace platform::archive::detail
