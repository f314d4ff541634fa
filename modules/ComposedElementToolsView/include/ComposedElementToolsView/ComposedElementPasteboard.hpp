#pragma once

#include <Model/ComposedElement.hpp>
#include <Model/CompositionDocument.hpp>
#include <Model/DataLocator.hpp>

#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace codable {
class ElementKindDispatch;
}
namespace common {
class Directories;
}
namespace persistent_store {
class PersistentStore;
}
namespace platform::ui {
class MemoryPasteboard;
class Pasteboard;
class PasteboardRead;
} // namespace platform::ui

namespace composed_element_tools_view {

// What copy and paste of layers work with.
struct LayerPasteboardServices {
    platform::ui::Pasteboard& pasteboard;
    persistent_store::PersistentStore& store;
    const common::Directories& directories;
    const codable::ElementKindDispatch& dispatch;
    // The folder beside the pasteboard item that holds the files a copied layer needs.
    QString folder;
    // The default length of image layers in seconds; none when unset.
    std::function<std::optional<std::int64_t>()> defaultImageDuration;
    std::function<bool()> isChromaEnabledByDefault;

    // The desktop's clipboard, the shared store and folders, "ComposedElementPasteboard" in the temporary folder
    // and the application settings.
    [[nodiscard]] static LayerPasteboardServices standard();
};

// Copies a layer, with the files it needs, to the pasteboard and pastes it back into a project with fresh
// identifiers; a picture another program put on the pasteboard pastes as an image layer. Main thread.
class ComposedElementPasteboard {
public:
    explicit ComposedElementPasteboard(LayerPasteboardServices services);

    // The layer on the pasteboard, its asset file linked, its masks and drawings beside it. Throws when the
    // pasteboard cannot be opened or any part cannot be written; the item may then be in place (clear it).
    void copyToPasteboard(const model::ComposedElement& composedElement);
    // Empties the folder and takes a layer item off the pasteboard; failures are printed.
    void clearPasteboard() noexcept;
    // The project with the pasted layer added and selected; a layer is also saved into the store. Throws; a
    // failed paste leaves no file it made. Only what this program holds: another program's data is read first.
    [[nodiscard]] model::CompositionDocument pasteFromPasteboard(
        const model::CompositionDocument& document, bool isSimpleUIStyle);
    // Reads the layer or picture on the pasteboard without waiting on the program that owns the desktop's clipboard;
    // `done` gets it (at once when this program holds it) for paste(). Dropping the returned read abandons it.
    [[nodiscard]] std::unique_ptr<platform::ui::PasteboardRead> readPasteboard(
        const std::function<void(platform::ui::MemoryPasteboard contents)>& done) const;
    // pasteFromPasteboard with what a read gave.
    [[nodiscard]] model::CompositionDocument paste(
        const platform::ui::Pasteboard& contents, const model::CompositionDocument& document, bool isSimpleUIStyle);
    // Whether the pasteboard holds a layer or a picture. Never waits on the program that owns the desktop's
    // clipboard, so that every refresh may ask.
    [[nodiscard]] bool canPaste() const;

    [[nodiscard]] const QString& folder() const { return services_.folder; }

private:
    model::CompositionDocument pasteComposedElement(
        const QByteArray& data, const model::CompositionDocument& document, bool isSimpleUIStyle);
    model::CompositionDocument pasteImage(
        const QImage& image, const model::CompositionDocument& document, bool isSimpleUIStyle);
    void writeDrawingEntry(const model::Drawing& drawing);
    void linkAsset(const QUuid& elementId, const model::DataLocator& locator);

    LayerPasteboardServices services_;
};

} // namespace composed_element_tools_view
