#pragma once

#include <AssetInfo/AssetInfo.hpp>
#include <Common/DocumentKind.hpp>

#include <platform/reactive/Subjects.hpp>

#include <QString>

#include <optional>

namespace composer_view {

// What a file the user picked adds to the composition.
struct PickedDocument {
    asset_info::AssetInfo assetInfo;
    // A drawing-product document is read whole, so its picked copy is removed once published.
    bool removesPickedCopy = false;
};

// The file read as a document of `kind`: a movie [avAsset, url]; a picture [image, url]; a PDF with at least one
// page [pdfDocument, url]; a document of the drawing product [fnCanvasClip]. None when that kind's reader refuses
// it (a picture too large, a PDF without pages, a zip that is no drawing document).
[[nodiscard]] std::optional<PickedDocument> readPickedDocument(const QString& path, common::DocumentKind kind);

// The file read by its own kind (common::documentKind, never its name); none for anything else or an empty file
// name.
[[nodiscard]] std::optional<PickedDocument> classifyPickedDocument(const QString& path);

// A copy of the picked file in a folder of its own ("picked-<UUID>") in `temporaryFolder`, so that reading or
// removing it never touches the original; none when it cannot be made.
[[nodiscard]] std::optional<QString> copyPickedFile(const QString& source, const QString& temporaryFolder);
// Removes a copy made by copyPickedFile with its folder, once the store holds its own copy of what was added.
void removePickedCopy(const QString& copy);
// Removes the folders of picked copies a previous run left in `temporaryFolder`; anything else stays.
void removeLeftoverPickedCopies(const QString& temporaryFolder);

// Publishes what a copy of a picked file adds; the copy goes when it is no longer read. False when it adds nothing.
bool publishPickedCopy(const QString& copy, platform::reactive::PublishSubject<asset_info::AssetInfo>& subject);

// A file the user chose (in the add-asset menu's file picker or dropped on the editor): published from a copy in a
// folder of its own inside `temporaryFolder`, so that reading or removing it never touches the original. False when
// it cannot be copied or adds nothing.
bool publishPickedFile(const QString& source, const QString& temporaryFolder,
    platform::reactive::PublishSubject<asset_info::AssetInfo>& subject);

} // namespace composer_view
