#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

#include <Model/FloatJson.hpp>

namespace codable {

namespace {

const QString chromaColorKey = QStringLiteral("chromaColor");
const QString enabledKey = QStringLiteral("enabled");
const QString outputColorKey = QStringLiteral("outputColor");
const QString smoothingKey = QStringLiteral("smoothing");
const QString thresholdKey = QStringLiteral("threshold");

} // namespace

template <>
QJsonObject JsonCoding<common::ChromaFilter>::write(const common::ChromaFilter& filter, const EncodingContext&)
{
    // maskCr and maskCb are not written: the reader derives them from the key colour.
    QJsonObject json {
        { chromaColorKey, value_forms::colorJson(filter.chromaColor()) },
        { enabledKey, filter.enabled() },
        { smoothingKey, model::float_json::jsonNumber(filter.smoothing()) },
        { thresholdKey, model::float_json::jsonNumber(filter.threshold()) },
    };
    if (filter.outputColor()) {
        json.insert(outputColorKey, value_forms::colorJson(*filter.outputColor()));
    }
    return json;
}

template <> common::ChromaFilter JsonCoding<common::ChromaFilter>::read(const JsonObjectReader& reader)
{
    const QColor chromaColor = reader.value(chromaColorKey, value_forms::colorFromJson);
    const bool enabled = reader.boolean(enabledKey);
    const std::optional<QColor> outputColor = reader.optionalValue(outputColorKey, value_forms::colorFromJson);
    const float smoothing = reader.floatNumber(smoothingKey);
    const float threshold = reader.floatNumber(thresholdKey);
    return common::ChromaFilter(enabled, chromaColor, outputColor, threshold, smoothing);
}

} // namespace codable
