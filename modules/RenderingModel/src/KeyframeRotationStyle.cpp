#include <RenderingModel/KeyframeRotationStyle.hpp>

#include <Model/JsonDecoding.hpp>

#include <cmath>

namespace rendering_model {

std::int64_t rawValue(KeyframeRotationStyle style)
{
    return static_cast<std::int64_t>(style);
}

std::optional<KeyframeRotationStyle> keyframeRotationStyleFromRawValue(std::int64_t rawValue)
{
    if (rawValue < 0 || rawValue > 3) {
        return std::nullopt;
    }
    return static_cast<KeyframeRotationStyle>(rawValue);
}

QJsonValue toJson(KeyframeRotationStyle style)
{
    return QJsonValue(static_cast<qint64>(rawValue(style)));
}

KeyframeRotationStyle keyframeRotationStyleFromJson(const QJsonValue& json)
{
    if (!json.isDouble()) {
        throw model::JsonDecodingException(model::JsonDecodingError::typeMismatch, {});
    }
    const double number = json.toDouble();
    const auto style = number == std::trunc(number) && std::abs(number) < 1e18
        ? keyframeRotationStyleFromRawValue(static_cast<std::int64_t>(number))
        : std::nullopt;
    if (!style) {
        throw model::JsonDecodingException(model::JsonDecodingError::dataCorrupted, {});
    }
    return *style;
}

void hash(platform::hashing::Hasher& hasher, KeyframeRotationStyle style)
{
    hasher.combine(rawValue(style));
}

} // namespace rendering_model
