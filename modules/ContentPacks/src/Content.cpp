#include <ContentPacks/Content.hpp>

namespace content_packs {

std::optional<Content> Content::fromRecord(const platform::cloud::Record& record)
{
    const auto contentId = record.value<QString>(QStringLiteral("contentId"));
    if (!contentId) {
        return std::nullopt;
    }
    Content content;
    content.contentId = *contentId;
    content.description = record.value<QString>(QStringLiteral("description"));
    if (const auto image = record.value<platform::cloud::Asset>(QStringLiteral("image_ckAsset"))) {
        content.imageUrl = image->localFile;
    }
    content.tags = record.value<QStringList>(QStringLiteral("tags")).value_or(QStringList {});
    content.title = record.value<QString>(QStringLiteral("title"));
    return content;
}

} // namespace content_packs
