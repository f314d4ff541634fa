#pragma once

#include <platform/archive/ClassSet.hpp>

#include <QByteArray>
#include <QString>

#include <optional>

namespace platform::ui {
class Pasteboard;
}

namespace persistent_store {

// The MIME type under which a copied layer lies on the system clipboard: the keyed archive of the layer's
// dictionary form. Code that copies layers names the type as common::composedElementPasteboardType.
inline constexpr const char* composedElementMimeType = "application/x-plumo3-composed-element";

// The classes allowed when reading archives that may hold text elements: the layer on the clipboard and the
// glyph atlases of stored text elements.
[[nodiscard]] const platform::archive::ClassSet& composedElementArchiveClasses();

// The "uuid" entry of a layer archive (a dictionary from string to value at the root). Any other bytes,
// from whatever program put them there, give none.
[[nodiscard]] std::optional<QString> layerUuidFromArchive(const QByteArray& archive);

// The uuid of the layer on a pasteboard; none when it cannot be opened, holds no layer data, or the data is
// damaged.
[[nodiscard]] std::optional<QString> clipboardLayerUuid(const platform::ui::Pasteboard& pasteboard);
// The same for the system clipboard: a layer copied here is only on it while this program holds it, so another
// program holding it is never asked.
[[nodiscard]] std::optional<QString> clipboardLayerUuid();

} // namespace persistent_store
