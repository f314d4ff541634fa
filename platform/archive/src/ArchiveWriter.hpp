#pragma once

#include <platform/archive/ArchiveObject.hpp>
#include <platform/archive/PropertyList.hpp>

#include <QByteArray>
#include <QString>

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

namespace platform::archive::detail {

// Flattens an object graph into the archive's object table. Each object takes its slot before its
// children, as the platform's archiver numbers them; our own objects shared by pointer are written once.
class ArchiveWriter {
public:
    ArchiveWriter();

    PlistUid write(const ArchiveObject& object);
    PlistUid writeText(const QString& text);
    // The archive's bytes with `root` as its root object; the writer is spent afterwards.
    QByteArray finish(PlistUid root, PropertyListFormat format);

private:
    PlistUid append(PlistValue value);
    PlistUid reserve();
    void fill(PlistUid slot, PlistDictionary entries, std::string_view className);
    PlistUid classUid(std::string_view className);
    PlistArray writeAll(const std::vector<ArchiveObject>& elements);
    PlistUid writeEntries(PlistDictionary entries, std::string_view className);

    PlistUid writeValue(const std::monostate&);
    PlistUid writeValue(const Number& number);
    PlistUid writeValue(const QString& text);
    PlistUid writeValue(const QByteArray& data);
    PlistUid writeValue(const Date& date);
    PlistUid writeValue(const QUuid& uuid);
    PlistUid writeValue(const QUrl& url);
    PlistUid writeValue(const ValueBox& box);
    PlistUid writeValue(const ArchivedColor& color);
    PlistUid writeValue(const ObjectArray& array);
    PlistUid writeValue(const ObjectSetTag& set);
    PlistUid writeValue(const ObjectDictionary& dictionary);
    PlistUid writeValue(const std::shared_ptr<const Codable>& object);

    PlistArray objects_;
    std::map<std::string, PlistUid, std::less<>> classes_;
    // Keyed by identity; the pointer held beside the slot keeps each object alive for the whole write, so a
    // child made and dropped inside encode() cannot free an address that a later object then reuses.
    std::map<const Codable*, std::pair<std::shared_ptr<const Codable>, PlistUid>> written_;
};

} // namespace platform::archive::detail
