#include "JsonValueForms.hpp"

#include "ModelErrors.hpp"

#include <Common/ColorComponents.hpp>
#include <Common/ColorConversions.hpp>
#include <Model/JsonDecoding.hpp>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace codable::value_forms {

namespace {

const QString indexesKey = QStringLiteral("indexes");
const QString locationKey = QStringLiteral("location");
const QString lengthKey = QStringLiteral("length");
const QString valueKey = QStringLiteral("value");

[[noreturn]] void fail(JsonCodingError error)
{
    throw JsonCodingException(error);
}

QJsonArray arrayOf(const QJsonValue& json, qsizetype count)
{
    if (!json.isArray()) {
        fail(JsonCodingError::typeMismatch);
    }
    const QJsonArray array = json.toArray();
    // Items past the ones a form needs are not read, as the platform's coded forms do.
    if (array.size() < count) {
        fail(JsonCodingError::valueNotFound);
    }
    return array;
}

// The model's keyed readers hold the number rules (integer range, float range); a lone value is read as the one
// key of an object.
QJsonObject single(const QJsonValue& json)
{
    return { { valueKey, json } };
}

bool isHex(QChar character)
{
    return (character >= QLatin1Char('0') && character <= QLatin1Char('9'))
        || (character >= QLatin1Char('a') && character <= QLatin1Char('f'))
        || (character >= QLatin1Char('A') && character <= QLatin1Char('F'));
}

// The shortest decimal form of `component` that, put in place of it, still makes `color`.
double shortestComponent(common::RGBA components, double common::RGBA::*component, const common::RGBA& reported)
{
    const double value = reported.*component;
    for (int precision = 1; precision < 17; ++precision) {
        std::array<char, 40> text {};
        const auto written
            = std::to_chars(text.data(), text.data() + text.size(), value, std::chars_format::general, precision);
        double candidate = 0;
        if (written.ec != std::errc {} || std::from_chars(text.data(), written.ptr, candidate).ec != std::errc {}) {
            continue;
        }
        components.*component = candidate;
        if (common::rgba(common::makeColor(components)) == reported) {
            return candidate;
        }
    }
    return value;
}

} // namespace

QJsonValue uuidJson(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

QUuid uuidFromJson(const QJsonValue& json)
{
    if (!json.isString()) {
        fail(JsonCodingError::typeMismatch);
    }
    const QString text = json.toString();
    constexpr qsizetype canonicalLength = 36;
    if (text.size() != canonicalLength) {
        fail(JsonCodingError::dataCorrupted);
    }
    for (qsizetype index = 0; index < canonicalLength; ++index) {
        const bool hyphen = index == 8 || index == 13 || index == 18 || index == 23;
        if (hyphen ? text[index] != QLatin1Char('-') : !isHex(text[index])) {
            fail(JsonCodingError::dataCorrupted);
        }
    }
    return QUuid::fromString(text);
}

double numberFromJson(const QJsonValue& json)
{
    try {
        return model::jsonNumber(single(json), valueKey);
    } catch (const model::JsonDecodingException& error) {
        fail(model_errors::codingError(error));
    }
}

std::int64_t integerFromJson(const QJsonValue& json)
{
    try {
        return model::jsonInt64(single(json), valueKey);
    } catch (const model::JsonDecodingException& error) {
        fail(model_errors::codingError(error));
    }
}

QJsonArray pointJson(const QPointF& point)
{
    return { point.x(), point.y() };
}

QPointF pointFromJson(const QJsonValue& json)
{
    const QJsonArray array = arrayOf(json, 2);
    return { numberFromJson(array[0]), numberFromJson(array[1]) };
}

namespace {

// JSON has no number for an infinity; a rectangle's infinite components (the null rectangle's origin) are written
// as these words, as the platform's coders spell non-finite numbers, so that the rectangle reads back equal.
const QString positiveInfinity = QStringLiteral("+Infinity");
const QString negativeInfinity = QStringLiteral("-Infinity");

QJsonValue rectComponentJson(double value)
{
    if (std::isinf(value)) {
        return value > 0 ? positiveInfinity : negativeInfinity;
    }
    return value;
}

double rectComponentFromJson(const QJsonValue& json)
{
    if (json.isString()) {
        if (json.toString() == positiveInfinity) {
            return std::numeric_limits<double>::infinity();
        }
        if (json.toString() == negativeInfinity) {
            return -std::numeric_limits<double>::infinity();
        }
    }
    return numberFromJson(json);
}

} // namespace

QJsonArray rectJson(const QRectF& rect)
{
    return { QJsonArray { rectComponentJson(rect.x()), rectComponentJson(rect.y()) },
        QJsonArray { rectComponentJson(rect.width()), rectComponentJson(rect.height()) } };
}

QRectF rectFromJson(const QJsonValue& json)
{
    const QJsonArray array = arrayOf(json, 2);
    const QJsonArray origin = arrayOf(array[0], 2);
    const QJsonArray size = arrayOf(array[1], 2);
    return { rectComponentFromJson(origin[0]), rectComponentFromJson(origin[1]), rectComponentFromJson(size[0]),
        rectComponentFromJson(size[1]) };
}

QJsonArray transformJson(const QTransform& transform)
{
    return { transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(), transform.dy() };
}

QTransform transformFromJson(const QJsonValue& json)
{
    const QJsonArray array = arrayOf(json, 6);
    return { numberFromJson(array[0]), numberFromJson(array[1]), numberFromJson(array[2]), numberFromJson(array[3]),
        numberFromJson(array[4]), numberFromJson(array[5]) };
}

QJsonArray edgeInsetsJson(const platform::geometry::EdgeInsets& insets)
{
    return { insets.top, insets.left, insets.bottom, insets.right };
}

platform::geometry::EdgeInsets edgeInsetsFromJson(const QJsonValue& json)
{
    const QJsonArray array = arrayOf(json, 4);
    return { numberFromJson(array[0]), numberFromJson(array[1]), numberFromJson(array[2]), numberFromJson(array[3]) };
}

QJsonArray offsetJson(const platform::geometry::Offset& offset)
{
    return { offset.horizontal, offset.vertical };
}

platform::geometry::Offset offsetFromJson(const QJsonValue& json)
{
    const QJsonArray array = arrayOf(json, 2);
    return { numberFromJson(array[0]), numberFromJson(array[1]) };
}

QJsonObject indexSetJson(const std::set<std::int64_t>& indexes)
{
    QJsonArray runs;
    auto index = indexes.begin();
    while (index != indexes.end()) {
        const std::int64_t location = *index;
        std::int64_t length = 0;
        while (index != indexes.end() && *index == location + length) {
            ++length;
            ++index;
        }
        runs.append(
            QJsonObject { { locationKey, static_cast<qint64>(location) }, { lengthKey, static_cast<qint64>(length) } });
    }
    return { { indexesKey, runs } };
}

std::set<std::int64_t> indexSetFromJson(const QJsonValue& json, std::int64_t maxCount)
{
    if (!json.isObject()) {
        fail(JsonCodingError::typeMismatch);
    }
    const QJsonValue runs = json.toObject().value(indexesKey);
    if (runs.isUndefined()) {
        fail(JsonCodingError::keyNotFound);
    }
    if (!runs.isArray()) {
        fail(runs.isNull() ? JsonCodingError::valueNotFound : JsonCodingError::typeMismatch);
    }
    std::set<std::int64_t> indexes;
    std::int64_t count = 0;
    for (const QJsonValue& run : runs.toArray()) {
        if (!run.isObject()) {
            fail(JsonCodingError::typeMismatch);
        }
        const std::int64_t location = model::jsonInt64(run.toObject(), locationKey);
        const std::int64_t length = model::jsonInt64(run.toObject(), lengthKey);
        if (location < 0 || length < 0 || location > std::numeric_limits<std::int64_t>::max() - length
            || length > maxCount - count) {
            fail(JsonCodingError::dataCorrupted);
        }
        count += length;
        for (std::int64_t index = location; index < location + length; ++index) {
            indexes.insert(index);
        }
    }
    return indexes;
}

QJsonObject colorJson(const QColor& color)
{
    const common::RGBA reported = common::rgba(color);
    common::RGBA written = reported;
    for (double common::RGBA::*component :
        { &common::RGBA::red, &common::RGBA::green, &common::RGBA::blue, &common::RGBA::alpha }) {
        written.*component = shortestComponent(written, component, reported);
    }
    return written.toJson();
}

QColor colorFromJson(const QJsonValue& json)
{
    if (!json.isObject()) {
        fail(JsonCodingError::typeMismatch);
    }
    return common::makeColor(common::RGBA::fromJson(json.toObject()));
}

} // namespace codable::value_forms
