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
const QString nestedDataLocatorsKey = QStringLiteral("nestedDataLocators");

model::DataLocator checkedLocator(const Dictionary& form)
{
    model::DataLocator locator = dataLocatorFromDictionary(form);
    if (!isSafeDataLocator(locator)) {
        throw LayerPasteException(LayerPasteError::unsafeLocator, locator.value());
    }
    return locator;
}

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

QByteArray layerClipboardData(const model::ComposedElement& layer, const std::optional<model::DataLocator>& dataLocator,
    const std::map<QUuid, model::DataLocator>& nestedDataLocators)
{
    registerLayerClasses();
    Dictionary form = dictionary(layer);
    if (dataLocator) {
        form.entries.emplace_back(archive::ArchiveObject::string(dataLocatorKey),
            archive::ArchiveObject::dictionary(dictionary(*dataLocator)));
    }
    if (!nestedDataLocators.empty()) {
        Dictionary nested;
        for (const auto& [id, locator] : nestedDataLocators) {
            nested.entries.emplace_back(archive::ArchiveObject::string(id.toString(QUuid::WithoutBraces).toUpper()),
                archive::ArchiveObject::dictionary(dictionary(locator)));
        }
        form.entries.emplace_back(
            archive::ArchiveObject::string(nestedDataLocatorsKey), archive::ArchiveObject::dictionary(std::move(nested)));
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
        dataLocator = checkedLocator(*locatorForm);
    }
    std::map<QUuid, model::DataLocator> nestedDataLocators;
    if (const Dictionary* nested = forms::dictionary(form, nestedDataLocatorsKey)) {
        for (const auto& [key, value] : nested->entries) {
            const QString* text = key.asString();
            const Dictionary* locatorForm = value.asDictionary();
            const QUuid id = text != nullptr ? QUuid::fromString(*text) : QUuid();
            if (id.isNull() || locatorForm == nullptr) {
                throw LayerPasteException(LayerPasteError::unsafeLocator, text != nullptr ? *text : QString());
            }
            nestedDataLocators.emplace(id, checkedLocator(*locatorForm));
        }
    }
    session.commit();
    return PastedLayer { std::move(layer), std::move(dataLocator), std::move(nestedDataLocators) };
}

} // namespace dictionary_representable
