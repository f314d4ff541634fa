#include <LegacyModel/LegacyProjectModels.hpp>

#include <LegacyModel/LegacyModelError.hpp>

#include "LegacyFormatKeys.hpp"
#include "ValueReading.hpp"

namespace legacy_model {

using platform::archive::ObjectDictionary;

namespace {

// The records of an ordered to-many relationship, or nothing when it is absent or unordered.
const LegacyRecordSet* orderedRecords(const LegacyRecord& record, const QString& name)
{
    const auto* set = record.toMany(name);
    return set && set->ordered ? set : nullptr;
}

std::optional<QSizeF> sizeFromDictionary(const platform::archive::ArchiveObject* object)
{
    const auto* dictionary = detail::dictionaryValue(object);
    if (!dictionary) {
        return std::nullopt;
    }
    const auto width = detail::doubleValue(dictionary->find(format_keys::sizeWidth));
    const auto height = detail::doubleValue(dictionary->find(format_keys::sizeHeight));
    return width && height ? std::optional(QSizeF(*width, *height)) : std::nullopt;
}

} // namespace

std::optional<LegacyTagModel> LegacyTagModel::fromDictionary(const ObjectDictionary& dictionary)
{
    const auto tag = detail::stringValue(dictionary.find(u"tag"));
    return tag ? std::optional(LegacyTagModel(*tag)) : std::nullopt;
}

std::optional<LegacyTagModel> LegacyTagModel::fromRecord(const LegacyRecord& record)
{
    const auto tag = detail::stringValue(record.attribute(QStringLiteral("tag")));
    return tag ? std::optional(LegacyTagModel(*tag)) : std::nullopt;
}

LegacySourceLayerModel LegacySourceLayerModel::fromDictionary(const ObjectDictionary& dictionary)
{
    LegacySourceLayerModel layer;
    if (const auto sources = detail::dictionaryArrayValue(dictionary.find(u"sources"))) {
        layer.sources_.emplace();
        for (const auto* source : *sources) {
            if (auto made = LegacySourceModel::make(*source)) {
                layer.sources_->push_back(std::move(made));
            }
        }
    }
    return layer;
}

LegacySourceLayerModel LegacySourceLayerModel::fromRecord(const LegacyRecord& record)
{
    LegacySourceLayerModel layer;
    if (const auto* sources = orderedRecords(record, QStringLiteral("sourceModels"))) {
        std::vector<std::shared_ptr<LegacySourceModel>> made;
        made.reserve(sources->records.size());
        for (const auto& source : sources->records) {
            made.push_back(LegacySourceModel::make(*source));
        }
        layer.sources_ = std::move(made);
    }
    return layer;
}

LegacyCompositorModel LegacyCompositorModel::fromDictionary(const ObjectDictionary& dictionary)
{
    LegacyCompositorModel compositor;
    compositor.captureDevicePosition_
        = detail::integerValue(dictionary.find(u"position")).value_or(compositor.captureDevicePosition_);
    if (const auto* stop = dictionary.find(u"stop"); detail::dictionaryValue(stop)) {
        compositor.stopTime_ = mediaTimeFromDictionary(*stop);
    }
    if (const auto* size = dictionary.find(u"size"); detail::dictionaryValue(size)) {
        compositor.videoSize_ = sizeFromDictionary(size).value_or(compositor.videoSize_);
    } else if (const auto ratio = sizeFromDictionary(dictionary.find(u"ratio"))) {
        if (*ratio == QSizeF(4, 3)) {
            compositor.videoSize_ = QSizeF(640, 480);
        }
    }
    if (const auto layers = detail::dictionaryArrayValue(dictionary.find(u"layers"))) {
        compositor.sourceLayers_.emplace();
        for (const auto* layer : *layers) {
            compositor.sourceLayers_->push_back(LegacySourceLayerModel::fromDictionary(*layer));
        }
    }
    return compositor;
}

LegacyCompositorModel LegacyCompositorModel::fromRecord(const LegacyRecord& record)
{
    LegacyCompositorModel compositor;
    const auto position = detail::integerValue(record.attribute(QStringLiteral("captureDevicePosition")));
    compositor.captureDevicePosition_
        = position == legacyCameraPositionBack ? legacyCameraPositionBack : legacyCameraPositionFront;
    if (const auto stop = detail::dataValue(record.attribute(QStringLiteral("stopTime")))) {
        compositor.stopTime_ = mediaTimeFromRawBytes(*stop, LegacyMediaTime::indefinite());
    }
    compositor.videoSize_
        = detail::boxedValue<QSizeF>(record.attribute(QStringLiteral("videoSize"))).value_or(compositor.videoSize_);
    if (const auto* layers = orderedRecords(record, QStringLiteral("sourceLayerModels"))) {
        std::vector<LegacySourceLayerModel> made;
        made.reserve(layers->records.size());
        for (const auto& layer : layers->records) {
            made.push_back(LegacySourceLayerModel::fromRecord(*layer));
        }
        compositor.sourceLayers_ = std::move(made);
    }
    return compositor;
}

LegacyCompositorDocumentModel LegacyCompositorDocumentModel::fromDictionary(const ObjectDictionary& dictionary)
{
    LegacyCompositorDocumentModel document;
    document.filename_ = detail::stringValue(dictionary.find(u"filename"));
    document.locked_ = detail::boolValue(dictionary.find(u"locked")).value_or(false);
    if (const auto* playhead = dictionary.find(u"playhead"); detail::dictionaryValue(playhead)) {
        document.playheadTime_ = mediaTimeFromDictionary(*playhead);
    }
    document.thumbnailImageData_ = detail::dataValue(dictionary.find(u"thumbnail"));
    document.title_ = detail::stringValue(dictionary.find(u"title"));
    document.id_ = detail::uuidValue(dictionary.find(u"uuid"));
    if (const auto* compositor = detail::dictionaryValue(dictionary.find(u"compositor"))) {
        document.compositor_ = LegacyCompositorModel::fromDictionary(*compositor);
    }
    if (const auto tags = detail::dictionaryArrayValue(dictionary.find(u"tags"))) {
        document.tags_.emplace();
        for (const auto* tag : *tags) {
            if (auto made = LegacyTagModel::fromDictionary(*tag)) {
                document.tags_->push_back(std::move(*made));
            }
        }
    }
    return document;
}

bool LegacyCompositorDocumentModel::isTutorialRecord(const LegacyRecord& record)
{
    return detail::boolValue(record.attribute(QStringLiteral("tutorial"))).value_or(false);
}

std::optional<QUuid> LegacyCompositorDocumentModel::recordId(const LegacyRecord& record)
{
    return detail::uuidValue(record.attribute(QStringLiteral("uuid")));
}

LegacyCompositorDocumentModel LegacyCompositorDocumentModel::fromRecord(const LegacyRecord& record)
{
    const auto attribute = [&record](const char* key) { return record.attribute(QString::fromLatin1(key)); };
    LegacyCompositorDocumentModel document;
    document.filename_ = detail::stringValue(attribute("filename"));
    if (const auto* date = attribute("lastOpenedDate"); date && date->get<platform::archive::Date>()) {
        document.lastOpenedDate_ = date->get<platform::archive::Date>()->toDateTime();
    }
    document.locked_ = detail::boolValue(attribute("locked")).value_or(false);
    if (const auto playhead = detail::dataValue(attribute("playheadTime"))) {
        document.playheadTime_ = mediaTimeFromRawBytes(*playhead, LegacyMediaTime::zero());
    }
    document.selectedLayerIndex_ = detail::integerValue(attribute("selectedLayerIndex")).value_or(0);
    document.thumbnailImageData_ = detail::dataValue(attribute("thumbnailImageData"));
    document.title_ = detail::stringValue(attribute("title"));
    document.tutorial_ = isTutorialRecord(record);
    document.id_ = recordId(record);
    if (const auto* tags = record.toMany(QStringLiteral("tagModels"))) {
        document.tags_.emplace();
        for (const auto& tag : tags->records) {
            if (auto made = LegacyTagModel::fromRecord(*tag)) {
                document.tags_->push_back(std::move(*made));
            }
        }
    }
    const auto* compositor = record.toOne(QStringLiteral("compositorModel"));
    if (!compositor) {
        throw LegacyModelException(LegacyModelError::compositorNotFound);
    }
    document.compositor_ = LegacyCompositorModel::fromRecord(*compositor);
    return document;
}

} // namespace legacy_model
