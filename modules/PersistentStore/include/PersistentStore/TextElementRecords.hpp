#pragma once

#include <PersistentStore/ElementCache.hpp>

#include <CoreDataModel/ManagedComposableElement.hpp>

#include <Model/FontAtlas.hpp>
#include <Model/TextElement.hpp>

#include <platform/objectstore/Context.hpp>

#include <QByteArray>

#include <cstdint>
#include <memory>

// A stored text element keeps its glyph atlas as a keyed archive beside the text. The decoded atlas is kept
// with the record object (never saved), so a record is decoded at most once while it stays loaded, and the
// atlas is archived again only when its hash changed. Errors are core_data_model::ManagedModelException,
// except archiving errors (platform::archive::ArchiveException), passed on as they are.
namespace persistent_store {

// The atlas as a keyed archive with a FontAtlasCoding root.
[[nodiscard]] QByteArray archivedFontAtlas(const model::FontAtlas& fontAtlas);
// The atlas of such an archive. fontAtlasUnarchiveFailed, fontAtlasMakeFailed; ArchiveException for bytes
// that are no archive or hold a damaged atlas.
[[nodiscard]] model::FontAtlas unarchivedFontAtlas(const QByteArray& data);
// The hash stored beside the archive, so that an unchanged atlas is not archived again.
[[nodiscard]] std::int64_t fontAtlasHash(const model::FontAtlas& fontAtlas);

// uuidNotFound, textNotFound, fontAtlasDataNotFound and the atlas errors above. A record whose font descriptor
// cannot be read gives a text without text, font and atlas, which draws nothing and fails to load. Enters the
// value in the cache when one is given.
[[nodiscard]] model::TextElement readTextElement(
    core_data_model::ManagedTextElement& record, ElementCache* elementCache);
// Writes what differs; a record without a readable font is left as it is while the value holds no text.
// uuidNotFound (absent, unreadable or another id). A failure part way leaves what was written so far; the caller
// rolls back.
void updateTextElement(core_data_model::ManagedTextElement& record, const model::TextElement& textElement);
// The element record with the value's uuid (unchanged), or a new text record, unsaved.
// composableElementTypeDoesNotMatch, downcastFailed.
std::shared_ptr<core_data_model::ManagedTextElement> insertTextElement(
    const model::TextElement& textElement, platform::objectstore::Context& context);
// uuidNotMatched, persistentStoreIdNotMatched.
void bindPersistentStoreId(const core_data_model::ManagedTextElement& record, const model::TextElement& textElement);

} // namespace persistent_store
