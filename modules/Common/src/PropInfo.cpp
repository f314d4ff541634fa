#include <Common/PropInfo.hpp>

namespace common {
namespace {

void combineText(platform::hashing::Hasher& hasher, const QString& text)
{
    hasher.combine(text.toStdString());
}

void combineOptionalText(platform::hashing::Hasher& hasher, const std::optional<QString>& text)
{
    hasher.combine(text.has_value());
    if (text) {
        combineText(hasher, *text);
    }
}

} // namespace

void PropInfo::hash(platform::hashing::Hasher& hasher) const
{
    // Dates compare to the millisecond, so that is what is fed.
    hasher.combine(created.toMSecsSinceEpoch());
    combineOptionalText(hasher, documentId);
    combineOptionalText(hasher, fbDataKey);
    combineOptionalText(hasher, fbThumbnailKey);
    combineText(hasher, id);
    combineOptionalText(hasher, s3DataKey);
    combineOptionalText(hasher, s3ThumbnailKey);
    combineText(hasher, rawValue(status));
    hasher.combine(tags.size());
    for (const QString& tag : tags) {
        combineText(hasher, tag);
    }
}

bool operator<(const PropInfo& a, const PropInfo& b)
{
    if (a.status != b.status) {
        return index(a.status) > index(b.status);
    }
    return a.created > b.created;
}

} // namespace common
