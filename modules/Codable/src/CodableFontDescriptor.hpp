#pragma once

#include <QFont>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace codable {

class JsonObjectReader;

// What the JSON form keeps of a text element's font: its name and its point size, each only when the font sets
// it. Every other attribute (style, weight, features) is dropped.
struct CodableFontDescriptor {
    std::optional<QString> name;
    std::optional<double> size;

    explicit CodableFontDescriptor(const QFont& fontDescriptor);
    CodableFontDescriptor(std::optional<QString> name, std::optional<double> size);

    // A font that sets only the attributes present.
    [[nodiscard]] QFont fontDescriptor() const;

    // {"name", "size"}, each key only when present; absent or null reads as absent.
    [[nodiscard]] QJsonObject toJson() const;
    static CodableFontDescriptor read(const JsonObjectReader& reader);
};

} // namespace codable
