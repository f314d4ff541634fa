#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <variant>
#include <vector>

namespace platform::archive {

// A reference to an entry of a keyed archive's object table.
struct PlistUid {
    std::uint64_t value = 0;
    friend bool operator==(const PlistUid&, const PlistUid&) = default;
};

// Seconds since 2001-01-01 00:00:00 UTC, the epoch of property-list dates.
struct PlistDate {
    double secondsSinceReferenceDate = 0;
    friend bool operator==(const PlistDate&, const PlistDate&) = default;
};

class PlistValue;

using PlistArray = std::vector<PlistValue>;

// Dictionary that keeps its insertion order, so that written bytes are reproducible.
class PlistDictionary {
public:
    using Entry = std::pair<QString, PlistValue>;

    [[nodiscard]] const PlistValue* find(QStringView key) const;
    // Replaces the value of an existing key.
    void insert(const QString& key, PlistValue value);
    [[nodiscard]] const std::vector<Entry>& entries() const { return entries_; }
    [[nodiscard]] std::size_t size() const;

    friend bool operator==(const PlistDictionary&, const PlistDictionary&);

private:
    std::vector<Entry> entries_;
};

// One value of a property list. Integers are signed 64-bit, as binary property lists store them.
class PlistValue {
public:
    using Storage = std::variant<bool, std::int64_t, double, QString, QByteArray, PlistDate, PlistUid, PlistArray,
        PlistDictionary>;

    PlistValue()
        : storage_(false)
    {
    }
    PlistValue(bool value)
        : storage_(value)
    {
    }
    PlistValue(std::int64_t value)
        : storage_(value)
    {
    }
    PlistValue(int value)
        : storage_(std::int64_t { value })
    {
    }
    PlistValue(double value)
        : storage_(value)
    {
    }
    PlistValue(QString value)
        : storage_(std::move(value))
    {
    }
    PlistValue(const char* utf8)
        : storage_(QString::fromUtf8(utf8))
    {
    }
    PlistValue(QByteArray value)
        : storage_(std::move(value))
    {
    }
    PlistValue(PlistDate value)
        : storage_(value)
    {
    }
    PlistValue(PlistUid value)
        : storage_(value)
    {
    }
    PlistValue(PlistArray value)
        : storage_(std::move(value))
    {
    }
    PlistValue(PlistDictionary value)
        : storage_(std::move(value))
    {
    }

    template <typename T> [[nodiscard]] const T* get() const { return std::get_if<T>(&storage_); }
    [[nodiscard]] const Storage& storage() const { return storage_; }

    friend bool operator==(const PlistValue&, const PlistValue&) = default;

private:
    Storage storage_;
};

inline std::size_t PlistDictionary::size() const
{
    return entries_.size();
}

enum class PropertyListFormat { binary, xml };

// Bounds for reading outside input.
struct PropertyListLimits {
    std::size_t maxBytes = 64 * 1024 * 1024;
    // Values counted as the reader would build them: a value referenced twice counts twice.
    std::size_t maxValues = 2'000'000;
    std::size_t maxDepth = 512;
};

// Reads a binary ("bplist00") or XML property list. Throws PropertyListException.
PlistValue readPropertyList(const QByteArray& bytes, const PropertyListLimits& limits = {});

// Throws PropertyListException for values the format cannot hold.
QByteArray writePropertyList(const PlistValue& value, PropertyListFormat format);

// Whether two property lists hold the same values. Equal lists need not be equal bytes: the binary writer
// shares an equal data object or writes it again depending on where the values lie in memory.
bool samePropertyList(const QByteArray& first, const QByteArray& second);

} // namespace platform::archive
