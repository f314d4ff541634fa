#include <LegacyModel/LegacyChromaFilterModel.hpp>

#include "ValueReading.hpp"
#include <LegacyModel/KeyLookup.hpp>

namespace legacy_model {

using platform::archive::ArchivedColor;

namespace {

std::optional<ArchivedColor> colorValue(const platform::archive::ArchiveObject* object)
{
    const auto* color = object ? object->get<ArchivedColor>() : nullptr;
    return color ? std::optional(*color) : std::nullopt;
}

} // namespace

// The two forms differ only in the names of the two colours.
LegacyChromaFilterModel LegacyChromaFilterModel::read(
    const detail::KeyLookup& lookup, const QString& chromaKey, const QString& outputKey)
{
    LegacyChromaFilterModel model;
    model.chromaColor_ = colorValue(lookup(chromaKey)).value_or(model.chromaColor_);
    model.outputColor_ = colorValue(lookup(outputKey));
    model.smoothing_ = detail::floatValue(lookup(QStringLiteral("smoothing"))).value_or(model.smoothing_);
    model.threshold_ = detail::floatValue(lookup(QStringLiteral("threshold"))).value_or(model.threshold_);
    model.enabled_ = detail::boolValue(lookup(QStringLiteral("enabled"))).value_or(model.enabled_);
    return model;
}

LegacyChromaFilterModel LegacyChromaFilterModel::fromDictionary(const platform::archive::ObjectDictionary& dictionary)
{
    return read(detail::lookupIn(dictionary), QStringLiteral("chroma"), QStringLiteral("output"));
}

LegacyChromaFilterModel LegacyChromaFilterModel::fromRecord(const LegacyRecord& record)
{
    return read(detail::lookupIn(record), QStringLiteral("chromaColor"), QStringLiteral("outputColor"));
}

} // namespace legacy_model
