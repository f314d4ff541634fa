#include "PackageArchives.hpp"

#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <Corvale/CorvaleErrors.hpp>
#include <DictionaryRepresentable/LayerClipboard.hpp>
#include <FontAtlas/FontAtlasCoding.hpp>
#include <RenderingModel/BezierPathObject.hpp>

#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

namespace corvale::package_archives {

namespace archive = platform::archive;

namespace {

archive::UnarchiveOptions packageLimits()
{
    archive::UnarchiveOptions options;
    // A project of many text layers with large glyph atlases stays well below these; the entry itself is
    // already bounded by what the zip reader puts into memory.
    options.propertyListLimits.maxBytes = 256 * 1024 * 1024;
    options.propertyListLimits.maxValues = 10'000'000;
    options.propertyListLimits.maxDepth = 128;
    options.maxDepth = 128;
    options.maxDecodedObjects = 10'000'000;
    return options;
}

} // namespace

const archive::ClassSet& documentClasses()
{
    namespace n = archive::class_names;
    // Registers the decoders of the layer classes.
    static_cast<void>(dictionary_representable::layerArchiveClasses());
    static const archive::ClassSet classes { font_atlas::FontAtlasCoding::className,
        font_atlas::GlyphDescriptorCoding::className, n::array, n::data, n::dictionary, n::string, n::value,
        rendering_model::BezierPathObject::className, n::color, core_data_model::FontDescriptorCoding::className };
    return classes;
}

std::optional<archive::ObjectDictionary> stringKeyedDictionary(const QByteArray& bytes, const archive::ClassSet& allowed)
{
    const archive::ArchiveObject root = archive::unarchivedObject(bytes, allowed, packageLimits());
    const archive::ObjectDictionary* dictionary = root.asDictionary();
    if (dictionary == nullptr) {
        return std::nullopt;
    }
    for (const auto& [key, value] : dictionary->entries) {
        if (key.asString() == nullptr) {
            return std::nullopt;
        }
    }
    return *dictionary;
}

QByteArray archivedStringMap(const std::map<QString, QString>& map)
{
    archive::ObjectDictionary dictionary;
    for (const auto& [key, value] : map) {
        dictionary.entries.emplace_back(archive::ArchiveObject::string(key), archive::ArchiveObject::string(value));
    }
    return archive::archivedData(archive::ArchiveObject::dictionary(std::move(dictionary)));
}

std::optional<std::map<QString, QString>> stringMap(const QByteArray& bytes)
{
    namespace n = archive::class_names;
    const std::optional<archive::ObjectDictionary> dictionary = stringKeyedDictionary(bytes, { n::dictionary, n::string });
    if (!dictionary) {
        return std::nullopt;
    }
    std::map<QString, QString> map;
    for (const auto& [key, value] : dictionary->entries) {
        if (value.asString() == nullptr) {
            return std::nullopt;
        }
        // Which of two entries is meant for the key cannot be told.
        if (!map.emplace(*key.asString(), *value.asString()).second) {
            throw CorvaleImportException(
                CorvaleImportError::packageRejected, "the map names " + key.asString()->toStdString() + " twice");
        }
    }
    return map;
}

} // namespace corvale::package_archives
