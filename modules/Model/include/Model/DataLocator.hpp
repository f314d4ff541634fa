#pragma once

#include <platform/hashing/Hasher.hpp>

#include <QString>

#include <cstdint>
#include <optional>

namespace model {

// Where the source data of an image, PDF or video element can be found again. The payload is a plain string
// that the locator does not check; whoever resolves it to a file joins it through the checked path join.
class DataLocator {
public:
    // Positions are fixed: the store records a locator by its position.
    enum class Kind : std::int64_t {
        localIdentifier = 0, // an asset of the photo library
        resourceName = 1, // a resource file shipped with the application, looked up by its whole name
        assetDirectoryFilename = 2, // a file in the element's own folder in "Assets" of Application Support
        applicationSupport = 3, // a path relative to Application Support
        cloudIdentifier = 4, // the UTF-8 JSON text of a DataLocatorCloudIdentifier
    };
    static constexpr std::int64_t kindCount = 5;

    DataLocator(Kind kind, QString value);

    static DataLocator localIdentifier(QString value) { return { Kind::localIdentifier, std::move(value) }; }
    static DataLocator resourceName(QString value) { return { Kind::resourceName, std::move(value) }; }
    static DataLocator assetDirectoryFilename(QString value)
    {
        return { Kind::assetDirectoryFilename, std::move(value) };
    }
    static DataLocator applicationSupport(QString value) { return { Kind::applicationSupport, std::move(value) }; }
    static DataLocator cloudIdentifier(QString value) { return { Kind::cloudIdentifier, std::move(value) }; }

    // The case at a position 0 to 4; nothing for any other position.
    static std::optional<DataLocator> fromIndex(std::int64_t index, QString value);

    [[nodiscard]] Kind kind() const { return kind_; }
    [[nodiscard]] std::int64_t index() const { return static_cast<std::int64_t>(kind_); }
    [[nodiscard]] const QString& value() const { return value_; }

    // Same case and equal strings (canonically equivalent texts are equal; letter case counts).
    bool operator==(const DataLocator& other) const;
    // The case's position as a 64-bit integer, then the string.
    void hash(platform::hashing::Hasher& hasher) const;

private:
    Kind kind_;
    QString value_;
};

} // namespace model
