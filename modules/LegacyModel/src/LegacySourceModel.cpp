#include <LegacyModel/LegacySourceModel.hpp>

#include <LegacyModel/LegacyModelError.hpp>

#include "ValueReading.hpp"

#include <algorithm>
#include <array>

namespace legacy_model {

using platform::archive::ObjectDictionary;

std::optional<LegacySourceType> legacySourceTypeFromRaw(std::int64_t raw)
{
    if (raw < static_cast<std::int64_t>(LegacySourceType::camera)
        || raw > static_cast<std::int64_t>(LegacySourceType::graphics)) {
        return std::nullopt;
    }
    return static_cast<LegacySourceType>(raw);
}

LegacySourceModel::LegacySourceModel()
    : composableElementId_(QUuid::createUuid())
    , composedElementId_(QUuid::createUuid())
{
}

std::shared_ptr<LegacySourceModel> LegacySourceModel::make(const ObjectDictionary& dictionary)
{
    const auto raw = detail::integerValue(dictionary.find(u"type"));
    const auto type = raw ? legacySourceTypeFromRaw(*raw) : std::nullopt;
    if (!type) {
        return nullptr;
    }
    switch (*type) {
    case LegacySourceType::camera:
        return LegacyCameraSourceModel::fromDictionary(dictionary);
    case LegacySourceType::video:
        return LegacyVideoSourceModel::fromDictionary(dictionary);
    case LegacySourceType::image:
        return LegacyImageSourceModel::fromDictionary(dictionary);
    case LegacySourceType::graphics:
        return LegacyGraphicsSourceModel::fromDictionary(dictionary);
    }
    return nullptr;
}

std::shared_ptr<LegacySourceModel> LegacySourceModel::make(const LegacyRecord& record)
{
    const QString& entity = record.entityName();
    if (entity == u"CameraSource") {
        return LegacyCameraSourceModel::fromRecord(record);
    }
    if (entity == u"PlumoSource") {
        return LegacyGraphicsSourceModel::fromRecord(record);
    }
    if (entity == u"ImageSource") {
        return LegacyImageSourceModel::fromRecord(record);
    }
    if (entity == u"VideoSource") {
        return LegacyVideoSourceModel::fromRecord(record);
    }
    throw LegacyModelException(LegacyModelError::illegalSourceType, entity);
}

bool LegacySourceModel::readBase(const ObjectDictionary& dictionary)
{
    const auto id = detail::uuidValue(dictionary.find(u"uuid"));
    if (!id) {
        return false;
    }
    id_ = *id;
    if (const auto* range = dictionary.find(u"range"); detail::dictionaryValue(range)) {
        timelineTimeRange_ = mediaTimeRangeFromDictionary(*range);
    }
    if (const auto* start = dictionary.find(u"start"); detail::dictionaryValue(start)) {
        trimmedStartTime_ = mediaTimeFromDictionary(*start);
    }
    if (const auto* matrix = detail::dictionaryValue(dictionary.find(u"transform"))) {
        const std::array values { detail::doubleValue(matrix->find(u"a")), detail::doubleValue(matrix->find(u"b")),
            detail::doubleValue(matrix->find(u"c")), detail::doubleValue(matrix->find(u"d")),
            detail::doubleValue(matrix->find(u"tx")), detail::doubleValue(matrix->find(u"ty")) };
        if (std::ranges::all_of(values, [](const auto& value) { return value.has_value(); })) {
            transform_ = QTransform(*values[0], *values[1], *values[2], *values[3], *values[4], *values[5]);
        }
    }
    const auto x0 = detail::doubleValue(dictionary.find(u"cropX0"));
    const auto y0 = detail::doubleValue(dictionary.find(u"cropY0"));
    const auto x1 = detail::doubleValue(dictionary.find(u"cropX1"));
    const auto y1 = detail::doubleValue(dictionary.find(u"cropY1"));
    if (x0 && y0 && x1 && y1) {
        cropInsets_ = { *y0, *x0, *y1, *x1 };
    }
    maskFilename_ = detail::stringValue(dictionary.find(u"maskfile"));
    if (const auto* chroma = detail::dictionaryValue(dictionary.find(u"chroma"))) {
        chromaFilter_ = LegacyChromaFilterModel::fromDictionary(*chroma);
    }
    return true;
}

void LegacySourceModel::readBase(const LegacyRecord& record)
{
    const auto id = detail::uuidValue(record.attribute(QStringLiteral("uuid")));
    if (!id) {
        throw LegacyModelException(LegacyModelError::uuidNotFound, record.entityName());
    }
    id_ = *id;
    if (const auto range = detail::dataValue(record.attribute(QStringLiteral("timelineTimeRange")))) {
        timelineTimeRange_ = mediaTimeRangeFromRawBytes(*range, LegacyMediaTimeRange::zero());
    }
    if (const auto start = detail::dataValue(record.attribute(QStringLiteral("trimmedStartTime")))) {
        trimmedStartTime_ = mediaTimeFromRawBytes(*start, LegacyMediaTime::zero());
    }
    transform_ = detail::boxedValue<QTransform>(record.attribute(QStringLiteral("transform"))).value_or(QTransform());
    cropInsets_ = detail::boxedValue<platform::geometry::EdgeInsets>(record.attribute(QStringLiteral("cropInsets")))
                      .value_or(cropInsets_);
    maskFilename_ = detail::stringValue(record.attribute(QStringLiteral("maskFilename")));
    if (const auto* mask = record.toOne(QStringLiteral("maskDocumentModel"))) {
        maskDocument_ = LegacyMaskDocumentModel::fromRecord(*mask);
    }
    if (const auto* chroma = record.toOne(QStringLiteral("chromaFilterModel"))) {
        chromaFilter_ = LegacyChromaFilterModel::fromRecord(*chroma);
    }
}

} // namespace legacy_model
