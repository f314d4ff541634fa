#include <PersistentStore/ClipboardLayer.hpp>

#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <FontAtlas/FontAtlasCoding.hpp>
#include <RenderingModel/BezierPathObject.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyListError.hpp>
#include <platform/ui/Pasteboard.hpp>


namespace persistent_store {

namespace archive = platform::archive;

const archive::ClassSet& composedElementArchiveClasses()
{
    namespace n = archive::class_names;
    static const archive::ClassSet classes { font_atlas::FontAtlasCoding::className,
        font_atlas::GlyphDescriptorCoding::className, n::array, n::data, n::dictionary, n::string, n::value,
        rendering_model::BezierPathObject::className, n::color, core_data_model::FontDescriptorCoding::className };
    return classes;
}

std::optional<QString> layerUuidFromArchive(const QByteArray& data)
{
    font_atlas::registerArchiveClasses();
    core_data_model::FontDescriptorCoding::registerArchiveClass();
    // A copied layer's motion path is an archived path object: without its class the whole archive would
    // read as "no layer", and the clean-up would delete the copied layer.
    rendering_model::BezierPathObject::registerArchiveClass();
    try {
        const archive::ArchiveObject root = archive::unarchivedObject(data, composedElementArchiveClasses());
        const archive::ObjectDictionary* dictionary = root.asDictionary();
        if (dictionary == nullptr) {
            return std::nullopt;
        }
        for (const auto& entry : dictionary->entries) {
            if (entry.first.asString() == nullptr) {
                return std::nullopt;
            }
        }
        const archive::ArchiveObject* uuid = dictionary->find(u"uuid");
        const QString* text = uuid != nullptr ? uuid->asString() : nullptr;
        return text != nullptr ? std::optional<QString>(*text) : std::nullopt;
    } catch (const archive::ArchiveException&) {
        return std::nullopt;
    } catch (const archive::PropertyListException&) {
        return std::nullopt;
    }
}

std::optional<QString> clipboardLayerUuid(const platform::ui::Pasteboard& pasteboard)
{
    if (!pasteboard.isAvailable()) {
        return std::nullopt;
    }
    const auto data = pasteboard.data(QString::fromLatin1(composedElementMimeType));
    return data ? layerUuidFromArchive(*data) : std::nullopt;
}

std::optional<QString> clipboardLayerUuid()
{
    return clipboardLayerUuid(platform::ui::systemPasteboard());
}

} // namespace persistent_store
