#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

// The text forms in which archives store geometry: "{1, 2}" for points and sizes, "{{1, 2}, {3, 4}}" for
// rectangles. Numbers are written the shortest way that reads back exactly.
namespace platform::archive::detail {

QString formatNumber(double value);
QString formatNumber(float value);

// "{1, 2, 3}"; `pairs` groups the numbers two by two; `open`/`close` choose the brackets.
QString formatNumbers(const std::vector<double>& values, bool pairs = false, char open = '{', char close = '}');

// Reads exactly `count` finite numbers separated by braces, brackets, commas and spaces; nullopt otherwise.
std::optional<std::vector<double>> parseNumbers(const QString& text, std::size_t count);

QString pointText(QPointF point);
QString sizeText(QSizeF size);
QString rectText(const QRectF& rect);
std::optional<QPointF> pointFromText(const QString& text);
std::optional<QSizeF> sizeFromText(const QString& text);
std::optional<QRectF> rectFromText(const QString& text);

} // namespace platform::archive::detail
