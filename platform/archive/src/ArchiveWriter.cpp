#include "ArchiveWriter.hpp"

#include "ArchiveFormat.hpp"
#include "BuiltInClasses.hpp"
#include "ColorEntries.hpp"
#include "ValueBoxEntries.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/PropertyListError.hpp>

namespace platform::archive::detail {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

ArchiveWriter::ArchiveWriter()
{
    objects_.emplace_back(nullEntry);
}

PlistUid ArchiveWriter::write(const ArchiveObject& object)
{
    return std::visit([this](const auto& value) { return writeValue(value); }, object.storage());
}

PlistUid ArchiveWriter::writeText(const QString& text)
{
    return append(PlistValue(text));
}

QByteArray ArchiveWriter::finish(PlistUid root, PropertyListFormat format)
{
    PlistDictionary top;
    top.insert(rootKey, PlistValue(root));
    PlistDictionary archive;
    archive.insert(QStringLiteral("$version"), PlistValue(archiveVersion));
    archive.insert(QStringLiteral("$archiver"), PlistValue(archiverName));
    archive.insert(QStringLiteral("$top"), PlistValue(std::move(top)));
    archive.insert(QStringLiteral("$objects"), PlistValue(std::move(objects_)));
    try {
        return writePropertyList(PlistValue(std::move(archive)), format);
    } catch (const PropertyListException& error) {
        throw ArchiveException(ArchiveError::encodingFailed, error.what());
    }
}

PlistUid ArchiveWriter::append(PlistValue value)
{
    objects_.push_back(std::move(value));
    return PlistUid { objects_.size() - 1 };
}

PlistUid ArchiveWriter::reserve()
{
    return append(PlistValue(false));
}

void ArchiveWriter::fill(PlistUid slot, PlistDictionary entries, std::string_view className)
{
    entries.insert(QStringLiteral("$class"), PlistValue(classUid(className)));
    objects_[slot.value] = PlistValue(std::move(entries));
}

PlistUid ArchiveWriter::writeEntries(PlistDictionary entries, std::string_view className)
{
    const PlistUid slot = reserve();
    fill(slot, std::move(entries), className);
    return slot;
}

// Each class is described once: its name and its hierarchy up to the root class.
PlistUid ArchiveWriter::classUid(std::string_view className)
{
    const auto known = classes_.find(className);
    if (known != classes_.end()) {
        return known->second;
    }
    PlistArray hierarchy;
    if (const BuiltInClass* builtIn = findBuiltInClass(className)) {
        for (const auto& name : builtIn->hierarchy) {
            hierarchy.emplace_back(QString::fromStdString(name));
        }
    } else {
        hierarchy.emplace_back(fromView(className));
        hierarchy.emplace_back(fromView(class_names::object));
    }
    PlistDictionary entry;
    entry.insert(QStringLiteral("$classes"), PlistValue(std::move(hierarchy)));
    entry.insert(QStringLiteral("$classname"), PlistValue(fromView(className)));
    const PlistUid uid = append(PlistValue(std::move(entry)));
    classes_.emplace(std::string(className), uid);
    return uid;
}

PlistArray ArchiveWriter::writeAll(const std::vector<ArchiveObject>& elements)
{
    PlistArray uids;
    uids.reserve(elements.size());
    for (const auto& element : elements) {
        if (element.isNil()) {
            throw ArchiveException(ArchiveError::encodingFailed, "a collection cannot hold nil");
        }
        uids.emplace_back(write(element));
    }
    return uids;
}

PlistUid ArchiveWriter::writeValue(const std::monostate&)
{
    return PlistUid { 0 };
}

PlistUid ArchiveWriter::writeValue(const Number& number)
{
    return std::visit([this](auto value) { return append(PlistValue(value)); }, number.value);
}

PlistUid ArchiveWriter::writeValue(const QString& text)
{
    return writeText(text);
}

PlistUid ArchiveWriter::writeValue(const QByteArray& data)
{
    return append(PlistValue(data));
}

PlistUid ArchiveWriter::writeValue(const Date& date)
{
    PlistDictionary entries;
    entries.insert(QStringLiteral("NS.time"), PlistValue(date.secondsSinceReferenceDate));
    return writeEntries(std::move(entries), class_names::date);
}

PlistUid ArchiveWriter::writeValue(const QUuid& uuid)
{
    PlistDictionary entries;
    entries.insert(QStringLiteral("NS.uuidbytes"), PlistValue(uuid.toRfc4122()));
    return writeEntries(std::move(entries), class_names::uuid);
}

PlistUid ArchiveWriter::writeValue(const QUrl& url)
{
    if (!url.isValid()) {
        throw ArchiveException(ArchiveError::encodingFailed, "an invalid URL cannot be archived");
    }
    const PlistUid slot = reserve();
    PlistDictionary entries;
    entries.insert(QStringLiteral("NS.base"), PlistValue(PlistUid { 0 }));
    entries.insert(QStringLiteral("NS.relative"), PlistValue(writeText(url.toString(QUrl::FullyEncoded))));
    fill(slot, std::move(entries), class_names::url);
    return slot;
}

PlistUid ArchiveWriter::writeValue(const ValueBox& box)
{
    const PlistUid slot = reserve();
    fill(slot, valueBoxEntries(box, [this](const QString& text) { return writeText(text); }), class_names::value);
    return slot;
}

PlistUid ArchiveWriter::writeValue(const ArchivedColor& color)
{
    return writeEntries(colorEntries(color), class_names::color);
}

PlistUid ArchiveWriter::writeValue(const ObjectArray& array)
{
    const PlistUid slot = reserve();
    PlistDictionary entries;
    entries.insert(QStringLiteral("NS.objects"), PlistValue(writeAll(array)));
    fill(slot, std::move(entries), class_names::array);
    return slot;
}

PlistUid ArchiveWriter::writeValue(const ObjectSetTag& set)
{
    const PlistUid slot = reserve();
    PlistDictionary entries;
    entries.insert(QStringLiteral("NS.objects"), PlistValue(writeAll(set.elements)));
    fill(slot, std::move(entries), class_names::set);
    return slot;
}

PlistUid ArchiveWriter::writeValue(const ObjectDictionary& dictionary)
{
    const PlistUid slot = reserve();
    std::vector<ArchiveObject> keys;
    std::vector<ArchiveObject> values;
    for (const auto& [key, value] : dictionary.entries) {
        keys.push_back(key);
        values.push_back(value);
    }
    PlistDictionary entries;
    entries.insert(QStringLiteral("NS.keys"), PlistValue(writeAll(keys)));
    entries.insert(QStringLiteral("NS.objects"), PlistValue(writeAll(values)));
    fill(slot, std::move(entries), class_names::dictionary);
    return slot;
}

PlistUid ArchiveWriter::writeValue(const std::shared_ptr<const Codable>& object)
{
    if (!object) {
        return PlistUid { 0 };
    }
    const auto known = written_.find(object.get());
    if (known != written_.end()) {
        return known->second.second;
    }
    const PlistUid slot = reserve();
    written_.emplace(object.get(), std::pair { object, slot });
    PlistDictionary entries;
    KeyedEncoder encoder(*this, entries);
    object->encode(encoder);
    fill(slot, std::move(entries), object->archiveClassName());
    return slot;
}

} // namespace platform::archive::detail
