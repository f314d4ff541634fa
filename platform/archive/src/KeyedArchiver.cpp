#include <platform/archive/KeyedArchiver.hpp>

#include "ArchiveFormat.hpp"
#include "ColorEntries.hpp"
#include "GeometryText.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/PropertyListError.hpp>

#include <map>
#include <string>

namespace platform::archive {
namespace detail {

// Flattens an object graph into the archive's object table. Each object takes its slot before its
// children, as the platform's archiver numbers them; our own objects shared by pointer are written once.
class ArchiveWriter {
public:
    ArchiveWriter() { objects_.emplace_back(nullEntry); }

    PlistUid write(const ArchiveObject& object)
    {
        return std::visit([this](const auto& value) { return writeValue(value); }, object.storage());
    }

    PlistUid writeText(const QString& text) { return append(PlistValue(text)); }

    QByteArray finish(PlistUid root, PropertyListFormat format)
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

private:
    PlistUid append(PlistValue value)
    {
        objects_.push_back(std::move(value));
        return PlistUid { objects_.size() - 1 };
    }

    PlistUid reserve() { return append(PlistValue(false)); }

    void fill(PlistUid slot, PlistDictionary entries, std::string_view className,
        std::initializer_list<std::string_view> superclasses)
    {
        entries.insert(QStringLiteral("$class"), PlistValue(classUid(className, superclasses)));
        objects_[slot.value] = PlistValue(std::move(entries));
    }

    PlistUid classUid(std::string_view className, std::initializer_list<std::string_view> superclasses)
    {
        const auto known = classes_.find(std::string(className));
        if (known != classes_.end()) {
            return known->second;
        }
        PlistArray hierarchy;
        hierarchy.emplace_back(QString::fromUtf8(className.data(), static_cast<qsizetype>(className.size())));
        for (const auto name : superclasses) {
            hierarchy.emplace_back(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        }
        PlistDictionary entry;
        entry.insert(QStringLiteral("$classes"), PlistValue(std::move(hierarchy)));
        entry.insert(QStringLiteral("$classname"),
            PlistValue(QString::fromUtf8(className.data(), static_cast<qsizetype>(className.size()))));
        const PlistUid uid = append(PlistValue(std::move(entry)));
        classes_.emplace(std::string(className), uid);
        return uid;
    }

    PlistArray writeAll(const std::vector<ArchiveObject>& elements)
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

    PlistUid writeValue(const std::monostate&) { return PlistUid { 0 }; }

    PlistUid writeValue(const Number& number)
    {
        return std::visit([this](auto value) { return append(PlistValue(value)); }, number.value);
    }

    PlistUid writeValue(const QString& text) { return writeText(text); }
    PlistUid writeValue(const QByteArray& data) { return append(PlistValue(data)); }

    PlistUid writeValue(const Date& date)
    {
        const PlistUid slot = reserve();
        PlistDictionary entries;
        entries.insert(QStringLiteral("NS.time"), PlistValue(date.secondsSinceReferenceDate));
        fill(slot, std::move(entries), class_names::date, { class_names::object });
        return slot;
    }

    PlistUid writeValue(const QUuid& uuid)
    {
        const PlistUid slot = reserve();
        PlistDictionary entries;
        entries.insert(QStringLiteral("NS.uuidbytes"), PlistValue(uuid.toRfc4122()));
        fill(slot, std::move(entries), class_names::uuid, { class_names::object });
        return slot;
    }

    PlistUid writeValue(const QUrl& url)
    {
        if (!url.isValid()) {
            throw ArchiveException(ArchiveError::encodingFailed, "an invalid URL cannot be archived");
        }
        const PlistUid slot = reserve();
        PlistDictionary entries;
        entries.insert(QStringLiteral("NS.base"), PlistValue(PlistUid { 0 }));
        entries.insert(QStringLiteral("NS.relative"), PlistValue(writeText(url.toString(QUrl::FullyEncoded))));
        fill(slot, std::move(entries), class_names::url, { class_names::object });
        return slot;
    }

    PlistUid writeValue(const ValueBox& box)
    {
        const PlistUid slot = reserve();
        PlistDictionary entries;
        const auto put = [&](std::int64_t code, const QString& key, const QString& text) {
            entries.insert(QStringLiteral("NS.special"), PlistValue(code));
            entries.insert(key, PlistValue(writeText(text)));
        };
        if (const auto* point = std::get_if<QPointF>(&box.value)) {
            put(pointCode, QStringLiteral("NS.pointval"), formatNumbers({ point->x(), point->y() }));
        } else if (const auto* size = std::get_if<QSizeF>(&box.value)) {
            put(sizeCode, QStringLiteral("NS.sizeval"), formatNumbers({ size->width(), size->height() }));
        } else if (const auto* rect = std::get_if<QRectF>(&box.value)) {
            put(rectCode, QStringLiteral("NS.rectval"),
                formatNumbers({ rect->x(), rect->y(), rect->width(), rect->height() }, true));
        } else if (const auto* insets = std::get_if<geometry::EdgeInsets>(&box.value)) {
            put(edgeInsetsCode, QStringLiteral("NS.edgeval"),
                formatNumbers({ insets->top, insets->left, insets->bottom, insets->right }));
        } else if (const auto* offset = std::get_if<geometry::Offset>(&box.value)) {
            put(offsetCode, QStringLiteral("NS.offset"), formatNumbers({ offset->horizontal, offset->vertical }));
        } else {
            const auto& transform = std::get<QTransform>(box.value);
            if (!transform.isAffine()) {
                throw ArchiveException(ArchiveError::encodingFailed, "a projective transform cannot be archived");
            }
            put(transformCode, QStringLiteral("NS.atval"),
                formatNumbers({ transform.m11(), transform.m12(), transform.m21(), transform.m22(), transform.dx(),
                                  transform.dy() },
                    false, '[', ']'));
        }
        fill(slot, std::move(entries), class_names::value, { class_names::object });
        return slot;
    }

    PlistUid writeValue(const QColor& color)
    {
        const PlistUid slot = reserve();
        fill(slot, colorEntries(color), class_names::color, { class_names::object });
        return slot;
    }

    PlistUid writeValue(const ObjectArray& array)
    {
        const PlistUid slot = reserve();
        PlistDictionary entries;
        entries.insert(QStringLiteral("NS.objects"), PlistValue(writeAll(array)));
        fill(slot, std::move(entries), class_names::array, { class_names::object });
        return slot;
    }

    PlistUid writeValue(const ObjectSetTag& set)
    {
        const PlistUid slot = reserve();
        PlistDictionary entries;
        entries.insert(QStringLiteral("NS.objects"), PlistValue(writeAll(set.elements)));
        fill(slot, std::move(entries), class_names::set, { class_names::object });
        return slot;
    }

    PlistUid writeValue(const ObjectDictionary& dictionary)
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
        fill(slot, std::move(entries), class_names::dictionary, { class_names::object });
        return slot;
    }

    PlistUid writeValue(const std::shared_ptr<const Codable>& object)
    {
        if (!object) {
            return PlistUid { 0 };
        }
        const auto known = written_.find(object.get());
        if (known != written_.end()) {
            return known->second;
        }
        const PlistUid slot = reserve();
        written_.emplace(object.get(), slot);
        PlistDictionary entries;
        KeyedEncoder encoder(*this, entries);
        object->encode(encoder);
        fill(slot, std::move(entries), object->archiveClassName(), { class_names::object });
        return slot;
    }

    PlistArray objects_;
    std::map<std::string, PlistUid> classes_;
    std::map<const Codable*, PlistUid> written_;
};

} // namespace detail

void KeyedEncoder::put(QStringView key, PlistValue value)
{
    container_.insert(detail::escapedKey(key), std::move(value));
}

void KeyedEncoder::encodeObject(QStringView key, const ArchiveObject& object)
{
    put(key, PlistValue(writer_.write(object)));
}

void KeyedEncoder::encodeCodable(QStringView key, std::shared_ptr<const Codable> object)
{
    encodeObject(key, ArchiveObject::codable(std::move(object)));
}

void KeyedEncoder::encodeBool(QStringView key, bool value)
{
    put(key, PlistValue(value));
}
void KeyedEncoder::encodeInt(QStringView key, std::int64_t value)
{
    put(key, PlistValue(value));
}
void KeyedEncoder::encodeDouble(QStringView key, double value)
{
    put(key, PlistValue(value));
}
void KeyedEncoder::encodeFloat(QStringView key, float value)
{
    put(key, PlistValue(static_cast<double>(value)));
}
void KeyedEncoder::encodeBytes(QStringView key, const QByteArray& bytes)
{
    put(key, PlistValue(bytes));
}

void KeyedEncoder::encodePoint(QStringView key, QPointF point)
{
    put(key, PlistValue(writer_.writeText(detail::formatNumbers({ point.x(), point.y() }))));
}

void KeyedEncoder::encodeSize(QStringView key, QSizeF size)
{
    put(key, PlistValue(writer_.writeText(detail::formatNumbers({ size.width(), size.height() }))));
}

void KeyedEncoder::encodeRect(QStringView key, const QRectF& rect)
{
    put(key,
        PlistValue(
            writer_.writeText(detail::formatNumbers({ rect.x(), rect.y(), rect.width(), rect.height() }, true))));
}

QByteArray archivedData(const ArchiveObject& root, PropertyListFormat format)
{
    detail::ArchiveWriter writer;
    const PlistUid rootUid = writer.write(root);
    return writer.finish(rootUid, format);
}

} // namespace platform::archive
