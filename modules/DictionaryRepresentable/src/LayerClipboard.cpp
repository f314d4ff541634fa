#include <DictionaryRepresentable/DictionaryErrors.hpp>
#include <DictionaryRepresentable/ElementDictionary.hpp>
#include <DictionaryRepresentable/LayerClipboard.hpp>

#include "LayerReading.hpp"
#include "ValueForms.hpp"

#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <FontAtlas/FontAtlasCoding.hpp>
#include <RenderingModel/BezierPathObject.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/PropertyListError.hpp>
#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>

#include <tuple>

namespace dictionary_representable {

namespace archive = platform::archive;

namespace {

const QString dataLocatorKey = QStringLiteral("dataLocator");

void registerLayerClasses()
{
    font_atlas::registerArchiveClasses();
    core_data_model::FontDescriptorCoding::registerArchiveClass();
    rendering_model::BezierPathObject::registerArchiveClass();
}

bool joinsInside(const QString& name, platform::files::NameKind kind)
{
    try {
        // The folder only anchors the check; nothing is touched.
        std::ignore = platform::files::checkedJoin(QStringLiteral("/folder"), name, kind);
        return true;
    } catch (const platform::files::FilesException&) {
        return false;
    }
}

const Dictionary& layerDictionaryOf(const archive::ArchiveObject& root)
{
    const Dictionary* dictionary = root.asDictionary();
    if (dictionary == nullptr) {
        throw LayerPasteException(LayerPasteError::notALayer);
    }
    for (const auto& entry : dictionary->entries) {
        if (entry.first.asString() == nullptr) {
            throw LayerPasteException(LayerPasteError::notALayer);
        }
    }
    return *dictionary;
}

} // namespace

const archive::ClassSet& layerArchiveClasses()
{
    namespace n = archive::class_names;
    // Whoever reads with these classes needs their decoders.
    registerLayerClasses();
    static const archive::ClassSet classes { n::array, n::dictionary, n::string, n::number, n::value, n::color,
        core_data_model::FontDescriptorCoding::className, font_atlas::FontAtlasCoding::className,
        font_atlas::GlyphDescriptorCoding::className, rendering_model::BezierPathObject::className };
    return classes;
}

archive::UnarchiveOptions layerArchiveLimits()
{
    archive::UnarchiveOptions options;
    // A layer with a large glyph atlas and a long motion path stays well below these.
    options.propertyListLimits.maxBytes = 16 * 1024 * 1024;
    options.propertyListLimits.maxValues = 1'000'000;
    options.propertyListLimits.maxDepth = 128;
    options.maxDepth = 128;
    options.maxDecodedObjects = 1'000'000;
    return options;
}

QByteArray layerClipboardData(const model::ComposedElement& layer, const std::optional<model::DataLocator>& dataLocator)
{
    registerLayerClasses();
    Dictionary form = dictionary(layer);
    if (dataLocator) {
        form.entries.emplace_back(archive::ArchiveObject::string(dataLocatorKey),
            archive::ArchiveObject::dictionary(dictionary(*dataLocator)));
    }
    return archive::archivedData(archive::ArchiveObject::dictionary(std::move(form)));
}

bool isSafeDataLocator(const model::DataLocator& locator)
{
    using Kind = model::DataLocator::Kind;
    switch (locator.kind()) {
    case Kind::assetDirectoryFilename:
    case Kind::resourceName:
        return joinsInside(locator.value(), platform::files::NameKind::bareName);
    case Kind::applicationSupport:
        return joinsInside(locator.value(), platform::files::NameKind::relativePath);
    case Kind::localIdentifier:
    case Kind::cloudIdentifier:
        return true;
    }
    return false;
}

PastedLayer pastedLayer(const QByteArray& bytes, IdMap& idMap, const LayerReadingServices& services)
{
    registerLayerClasses();
    archive::ArchiveObject root;
    try {
        root = archive::unarchivedObject(bytes, layerArchiveClasses(), layerArchiveLimits());
    } catch (const archive::ArchiveException& error) {
        throw LayerPasteException(LayerPasteError::unreadableArchive, error.what());
    } catch (const archive::PropertyListException& error) {
        throw LayerPasteException(LayerPasteError::unreadableArchive, error.what());
    }
    const Dictionary& form = layerDictionaryOf(root);

    ReadSession session(services);
    model::ComposedElement layer = layer_reading::readLayer(form, idMap, session);
    std::optional<model::DataLocator> dataLocator;
    if (const Dictionary* locatorForm = forms::dictionary(form, dataLocatorKey)) {
        dataLocator = dataLocatorFromDictionary(*locatorForm);
        if (!isSafeDataLocator(*dataLocator)) {
            throw LayerPasteException(LayerPasteError::unsafeLocator, dataLocator->value());
        }
    }
    session.commit();
    return PastedLayer { std::move(layer), std::move(dataLocator) };
}

} // namespace dictionary_representable
