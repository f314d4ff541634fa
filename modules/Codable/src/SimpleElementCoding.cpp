#include "JsonCoding.hpp"
#include "JsonValueForms.hpp"

#include <limits>

namespace codable {

namespace {

const QString idKey = QStringLiteral("id");
const QString boundsKey = QStringLiteral("bounds");
const QString pageCountKey = QStringLiteral("pageCount");
const QString pageTicksKey = QStringLiteral("pageTicks");
const QString durationKey = QStringLiteral("duration");
const QString transformKey = QStringLiteral("transform");

} // namespace

template <>
QJsonObject JsonCoding<model::CameraElement>::write(const model::CameraElement& element, const EncodingContext&)
{
    return { { idKey, value_forms::uuidJson(element.id()) } };
}

template <> model::CameraElement JsonCoding<model::CameraElement>::read(const JsonObjectReader& reader)
{
    return model::CameraElement(reader.value(idKey, value_forms::uuidFromJson));
}

template <>
QJsonObject JsonCoding<model::ImageElement>::write(const model::ImageElement& element, const EncodingContext&)
{
    return { { idKey, value_forms::uuidJson(element.id()) }, { boundsKey, value_forms::rectJson(element.bounds) } };
}

template <> model::ImageElement JsonCoding<model::ImageElement>::read(const JsonObjectReader& reader)
{
    const QUuid id = reader.value(idKey, value_forms::uuidFromJson);
    return model::ImageElement(id, reader.value(boundsKey, value_forms::rectFromJson));
}

template <> QJsonObject JsonCoding<model::PDFElement>::write(const model::PDFElement& element, const EncodingContext&)
{
    // "pageTicks" is the one optional key written as null when there is no value.
    QJsonValue pageTicks = QJsonValue::Null;
    if (element.pageTicks) {
        QJsonArray ticks;
        for (const model::PDFPageTick& tick : *element.pageTicks) {
            ticks.append(tick.toJson());
        }
        pageTicks = ticks;
    }
    return { { idKey, value_forms::uuidJson(element.id()) }, { boundsKey, value_forms::rectJson(element.bounds) },
        { pageCountKey, static_cast<qint64>(element.pageCount) }, { pageTicksKey, pageTicks } };
}

template <> model::PDFElement JsonCoding<model::PDFElement>::read(const JsonObjectReader& reader)
{
    const QUuid id = reader.value(idKey, value_forms::uuidFromJson);
    const QRectF bounds = reader.value(boundsKey, value_forms::rectFromJson);
    const std::int64_t pageCount = reader.integerWithin(pageCountKey, 0, std::numeric_limits<int>::max());
    // The page count is not checked against the page ticks.
    return model::PDFElement(
        id, bounds, pageCount, reader.optionalModelObjectArray(pageTicksKey, model::PDFPageTick::fromJson));
}

template <>
QJsonObject JsonCoding<model::VideoElement>::write(const model::VideoElement& element, const EncodingContext&)
{
    return { { idKey, value_forms::uuidJson(element.id()) }, { boundsKey, value_forms::rectJson(element.bounds) },
        { durationKey, element.duration }, { transformKey, value_forms::transformJson(element.transform) } };
}

template <> model::VideoElement JsonCoding<model::VideoElement>::read(const JsonObjectReader& reader)
{
    const QUuid id = reader.value(idKey, value_forms::uuidFromJson);
    const QRectF bounds = reader.value(boundsKey, value_forms::rectFromJson);
    // Whole ticks count exactly up to 2^53, and every later use of the length as a tick count fits.
    constexpr double longestDuration = 9007199254740992.0;
    const double duration = reader.numberWithin(durationKey, 0, longestDuration);
    return model::VideoElement(id, bounds, duration, reader.value(transformKey, value_forms::transformFromJson));
}

} // namespace codable
