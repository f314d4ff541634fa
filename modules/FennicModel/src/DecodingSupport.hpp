#pragma once

#include <platform/archive/KeyedUnarchiver.hpp>

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace fennic_model::detail {

[[nodiscard]] bool isFinite(QPointF point);
[[nodiscard]] bool isFinite(const QRectF& rect);

// The null rectangle when absent; nothing when a component is not finite, the null rectangle itself excepted.
[[nodiscard]] std::optional<QRectF> decodeRectOrNull(platform::archive::KeyedDecoder& decoder, QStringView key);

// An optional colour that is only read when present.
[[nodiscard]] std::optional<QColor> decodeOptionalColor(platform::archive::KeyedDecoder& decoder, QStringView key);

// An array of one of our own classes whose elements may be changed by the reader that owns the new graph: the
// decoder has just made them.
template <typename T>
std::optional<std::vector<std::shared_ptr<T>>> decodeOwnedArray(platform::archive::KeyedDecoder& decoder, QStringView key)
{
    auto decoded = decoder.decodeArrayOfObjectsOfClass<T>(key);
    if (!decoded) {
        return std::nullopt;
    }
    std::vector<std::shared_ptr<T>> owned;
    owned.reserve(decoded->size());
    for (auto& element : *decoded) {
        if (!element) {
            return std::nullopt;
        }
        owned.push_back(std::const_pointer_cast<T>(std::move(element)));
    }
    return owned;
}

} // namespace fennic_model::detail
