#include <LegacyModel/LegacySourceModel.hpp>

#include "ValueReading.hpp"

namespace legacy_model {

using platform::archive::ObjectDictionary;

namespace {

// Graphics records carry no photo identifier and no resource name.
LegacyMediaLocators locatorsOf(const LegacyRecord& record, bool withLibraryNames)
{
    LegacyMediaLocators locators;
    locators.assetURL = detail::urlValue(record.attribute(QStringLiteral("assetURL")));
    if (withLibraryNames) {
        locators.localIdentifier = detail::stringValue(record.attribute(QStringLiteral("localIdentifier")));
    }
    locators.relativePath = detail::stringValue(record.attribute(QStringLiteral("relativePath")));
    if (withLibraryNames) {
        locators.resourceName = detail::stringValue(record.attribute(QStringLiteral("resourceName")));
    }
    return locators;
}

} // namespace

std::shared_ptr<LegacyCameraSourceModel> LegacyCameraSourceModel::fromDictionary(const ObjectDictionary& dictionary)
{
    std::shared_ptr<LegacyCameraSourceModel> source(new LegacyCameraSourceModel);
    if (!source->readBase(dictionary)) {
        return nullptr;
    }
    const auto read = [&dictionary](QStringView key, double current) {
        return detail::doubleValue(dictionary.find(key)).value_or(current);
    };
    source->initCenterXPosition_ = read(u"camera:initCenterX", source->initCenterXPosition_);
    source->initCenterYPosition_ = read(u"camera:initCenterY", source->initCenterYPosition_);
    source->initRotation_ = read(u"camera:initRotation", source->initRotation_);
    source->initScale_ = read(u"camera:initScale", source->initScale_);
    return source;
}

std::shared_ptr<LegacyCameraSourceModel> LegacyCameraSourceModel::fromRecord(const LegacyRecord& record)
{
    std::shared_ptr<LegacyCameraSourceModel> source(new LegacyCameraSourceModel);
    source->readBase(record);
    // A record replaces all four, with 0 for a missing value (scale included).
    const auto read = [&record](const char* key) {
        return detail::doubleValue(record.attribute(QString::fromLatin1(key))).value_or(0);
    };
    source->initCenterXPosition_ = read("initCenterX");
    source->initCenterYPosition_ = read("initCenterY");
    source->initRotation_ = read("initRotation");
    source->initScale_ = read("initScale");
    return source;
}

std::shared_ptr<LegacyVideoSourceModel> LegacyVideoSourceModel::fromDictionary(const ObjectDictionary& dictionary)
{
    std::shared_ptr<LegacyVideoSourceModel> source(new LegacyVideoSourceModel);
    if (!source->readBase(dictionary)) {
        return nullptr;
    }
    source->audioLevel_ = detail::floatValue(dictionary.find(u"video:audio")).value_or(source->audioLevel_);
    if (const auto* duration = dictionary.find(u"video:duration"); detail::dictionaryValue(duration)) {
        source->naturalDuration_ = mediaTimeFromDictionary(*duration);
    }
    return source;
}

std::shared_ptr<LegacyVideoSourceModel> LegacyVideoSourceModel::fromRecord(const LegacyRecord& record)
{
    std::shared_ptr<LegacyVideoSourceModel> source(new LegacyVideoSourceModel);
    source->readBase(record);
    source->audioLevel_ = detail::floatValue(record.attribute(QStringLiteral("audioLevel"))).value_or(1);
    source->locators_ = locatorsOf(record, true);
    return source;
}

std::shared_ptr<LegacyImageSourceModel> LegacyImageSourceModel::fromDictionary(const ObjectDictionary& dictionary)
{
    std::shared_ptr<LegacyImageSourceModel> source(new LegacyImageSourceModel);
    return source->readBase(dictionary) ? source : nullptr;
}

std::shared_ptr<LegacyImageSourceModel> LegacyImageSourceModel::fromRecord(const LegacyRecord& record)
{
    std::shared_ptr<LegacyImageSourceModel> source(new LegacyImageSourceModel);
    source->readBase(record);
    source->locators_ = locatorsOf(record, true);
    return source;
}

std::shared_ptr<LegacyGraphicsSourceModel> LegacyGraphicsSourceModel::fromDictionary(const ObjectDictionary& dictionary)
{
    std::shared_ptr<LegacyGraphicsSourceModel> source(new LegacyGraphicsSourceModel);
    return source->readBase(dictionary) ? source : nullptr;
}

std::shared_ptr<LegacyGraphicsSourceModel> LegacyGraphicsSourceModel::fromRecord(const LegacyRecord& record)
{
    std::shared_ptr<LegacyGraphicsSourceModel> source(new LegacyGraphicsSourceModel);
    source->readBase(record);
    source->locators_ = locatorsOf(record, false);
    return source;
}

} // namespace legacy_model
