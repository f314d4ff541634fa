#pragma once

#include <platform/cloud/Record.hpp>

#include <QString>
#include <QStringList>

#include <optional>

namespace content_packs {

// One content pack as its record describes it.
struct Content {
    QString contentId;
    std::optional<QString> description;
    // The local file of the record's picture.
    std::optional<QString> imageUrl;
    QStringList tags;
    std::optional<QString> title;

    // None without a text under "contentId"; other fields of another type than theirs count as absent.
    [[nodiscard]] static std::optional<Content> fromRecord(const platform::cloud::Record& record);

    friend bool operator==(const Content&, const Content&) = default;
};

} // namespace content_packs
