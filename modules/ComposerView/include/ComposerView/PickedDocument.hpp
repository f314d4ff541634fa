#pragma once

#include <AssetInfo/AssetInfo.hpp>

#include <QString>

#include <optional>

namespace composer_view {

// What a file the user picked adds to the composition.
struct PickedDocument {
    asset_info::AssetInfo assetInfo;
    // A drawing-product document is read whole, so its picked copy is removed once published.
    bool removesPickedCopy = false;
};

// In this order: a playable movie [avAsset, url]; a picture [image, url]; a PDF with at least one page
// [pdfDocument, url]; a document of the drawing product [fnCanvasClip]. None for anything else, an empty file
// name or a PDF without pages.
[[nodiscard]] std::optional<PickedDocument> classifyPickedDocument(const QString& path);

} // namespace composer_view
