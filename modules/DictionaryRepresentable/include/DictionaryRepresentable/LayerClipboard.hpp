#pragma once

#include <DictionaryRepresentable/Dictionary.hpp>
#include <DictionaryRepresentable/LayerDictionary.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/DataLocator.hpp>

#include <platform/archive/ClassSet.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <QByteArray>

#include <map>
#include <optional>

// A copied layer on the clipboard: a keyed archive of the layer's dictionary form with an added "dataLocator"
// naming where the element's media lies. Any program can put bytes there, so reading is hardened: bounded in size
// and depth, limited to the classes a layer holds, and the locator is checked before it can become a path.
namespace dictionary_representable {

// The classes a layer archive may hold: collections, strings, numbers, boxed geometry, colours, font descriptors,
// glyph atlases with their glyph entries and motion paths. Their decoders are registered on the first call.
[[nodiscard]] const platform::archive::ClassSet& layerArchiveClasses();

// The bounds a clipboard archive is read within.
[[nodiscard]] platform::archive::UnarchiveOptions layerArchiveLimits();

// The archive bytes of a copied layer, with "dataLocator" when the element has stored media, and
// "nestedDataLocators" (element uuid to locator) for the media layers inside a nested composition.
[[nodiscard]] QByteArray layerClipboardData(const model::ComposedElement& layer,
    const std::optional<model::DataLocator>& dataLocator,
    const std::map<QUuid, model::DataLocator>& nestedDataLocators = {});

// The locator when it cannot lead outside its folder: asset file names and resource names are bare file names,
// Application Support locators relative paths inside it (no "..", no absolute path, no empty component). Photo
// library and cloud identifiers are not paths and pass as they are.
[[nodiscard]] bool isSafeDataLocator(const model::DataLocator& locator);

struct PastedLayer {
    model::ComposedElement layer;
    // None when the archive holds no "dataLocator" dictionary.
    std::optional<model::DataLocator> dataLocator;
    // By the original uuid of each nested media element, as the archive names them.
    std::map<QUuid, model::DataLocator> nestedDataLocators;
};

// Reads clipboard bytes into a layer with fresh identifiers (recorded in `idMap`, which is not rolled back on
// failure). Throws LayerPasteException (unreadableArchive, notALayer, unsafeLocator, also for a nested locator or
// a key that is no uuid), the layer reader's errors, DataLocatorException for a locator dictionary that does not read, or LayerMaskCopyException; a failed paste
// creates no files.
[[nodiscard]] PastedLayer pastedLayer(const QByteArray& bytes, IdMap& idMap, const LayerReadingServices& services);

} // namespace dictionary_representable
