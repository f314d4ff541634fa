#include <PersistentStore/TextElementRecords.hpp>

#include <PersistentStore/ClipboardLayer.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include "RecordSupport.hpp"

#include <CoreDataModel/CodedAttributes.hpp>
#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <CoreDataModel/ValueTransformers.hpp>
#include <FontAtlas/FontAtlasCoding.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/hashing/Hasher.hpp>

#include <bit>

namespace persistent_store {

namespace objectstore = platform::objectstore;
namespace archive = platform::archive;
using namespace core_data_model;
using detail::fail;

namespace {

// The decoded atlas kept in the record's transient attribute.
using FontAtlasWrapper = std::shared_ptr<const model::FontAtlas>;

const char* const fontAtlasObjKey = "fontAtlasObj";

std::optional<QFont> storedFont(const ManagedTextElement& record)
{
    const std::any stored = record.object("fontDescriptorObj");
    if (const archive::ArchiveObject* object = archiveObject(stored)) {
        if (const auto coding = object->asCodable<FontDescriptorCoding>()) {
            return coding->font();
        }
    }
    return std::nullopt;
}

void setStoredFont(ManagedTextElement& record, const QFont& font)
{
    record.setObject(
        "fontDescriptorObj", archive::ArchiveObject::codable(std::make_shared<FontDescriptorCoding>(font)));
}

QColor storedTextColor(const ManagedTextElement& record)
{
    return coded::color(record, "textColorObj").value_or(QColor(Qt::black));
}

QRectF storedLayoutRect(const ManagedTextElement& record)
{
    return coded::boxedValue<QRectF>(record, "layoutRectValue").value_or(coded::nullRect());
}

void keepAtlas(ManagedTextElement& record, const model::FontAtlas& fontAtlas)
{
    record.setObject(fontAtlasObjKey, FontAtlasWrapper(std::make_shared<const model::FontAtlas>(fontAtlas)));
}

model::TextAlignment storedAlignment(const ManagedTextElement& record)
{
    return static_cast<model::TextAlignment>(static_cast<std::uint8_t>(record.integer("alignmentValue").value_or(0)));
}

// A text whose font descriptor cannot be read (absent, or refused as damaged) stands in the project without its
// text, font and atlas: its layer draws nothing, its empty atlas fails the layer's load (so the editor says that
// an element could not be loaded) and it can be removed, while the project opens. Its record keeps what it holds
// until the text is given content of its own.
model::TextElement textWithoutFont(const QUuid& id, const ManagedTextElement& record)
{
    return model::TextElement(id, storedAlignment(record), coded::color(record, "fillColorObj"), model::FontAtlas {},
        QFont(), storedLayoutRect(record), record.real("margin").value_or(0), QString(), storedTextColor(record));
}

void writeAtlas(ManagedTextElement& record, const model::FontAtlas& fontAtlas, const QByteArray& archived)
{
    record.setValue("fontAtlasData", archived);
    record.setValue("fontAtlasHash", fontAtlasHash(fontAtlas));
    keepAtlas(record, fontAtlas);
}

} // namespace

QByteArray archivedFontAtlas(const model::FontAtlas& fontAtlas)
{
    return archive::archivedData(
        archive::ArchiveObject::codable(std::make_shared<font_atlas::FontAtlasCoding>(fontAtlas)));
}

model::FontAtlas unarchivedFontAtlas(const QByteArray& data)
{
    font_atlas::registerArchiveClasses();
    const archive::ArchiveObject root = archive::unarchivedObject(data, composedElementArchiveClasses());
    if (root.asCodable<font_atlas::FontAtlasCoding>() == nullptr) {
        fail(ManagedModelError::fontAtlasUnarchiveFailed);
    }
    std::optional<model::FontAtlas> atlas = font_atlas::FontAtlasCoding::fontAtlas(root);
    if (!atlas) {
        fail(ManagedModelError::fontAtlasMakeFailed);
    }
    return std::move(*atlas);
}

std::int64_t fontAtlasHash(const model::FontAtlas& fontAtlas)
{
    return std::bit_cast<std::int64_t>(platform::hashing::hashOf(fontAtlas));
}

model::TextElement readTextElement(ManagedTextElement& record, ElementCache* elementCache)
{
    const std::optional<QUuid> id = detail::uuidFromText(record.string("uuid"));
    if (!id) {
        fail(ManagedModelError::uuidNotFound);
    }
    const std::optional<QFont> font = storedFont(record);
    if (!font) {
        model::TextElement element = textWithoutFont(*id, record);
        element.persistentStoreId()->setObjectIdentifier(record.objectId());
        if (elementCache != nullptr) {
            elementCache->insert_or_assign(*id, model::ComposableElementWrapper(element));
        }
        return element;
    }
    const std::optional<QString> text = record.string("text");
    if (!text) {
        fail(ManagedModelError::textNotFound);
    }
    model::FontAtlas atlas;
    const std::any kept = record.object(fontAtlasObjKey);
    if (const auto* wrapper = std::any_cast<FontAtlasWrapper>(&kept); wrapper != nullptr && *wrapper != nullptr) {
        atlas = **wrapper;
    } else {
        const std::optional<QByteArray> data = record.data("fontAtlasData");
        if (!data) {
            fail(ManagedModelError::fontAtlasDataNotFound);
        }
        atlas = unarchivedFontAtlas(*data);
        // A transient attribute: keeping the decoded atlas does not mark the record changed.
        keepAtlas(record, atlas);
    }
    model::TextElement element(*id, storedAlignment(record), coded::color(record, "fillColorObj"), std::move(atlas),
        *font, storedLayoutRect(record), record.real("margin").value_or(0), *text, storedTextColor(record));
    element.persistentStoreId()->setObjectIdentifier(record.objectId());
    if (elementCache != nullptr) {
        elementCache->insert_or_assign(*id, model::ComposableElementWrapper(element));
    }
    return element;
}

void updateTextElement(ManagedTextElement& record, const model::TextElement& textElement)
{
    if (detail::uuidFromText(record.string("uuid")) != textElement.id()) {
        fail(ManagedModelError::uuidNotFound);
    }
    // The stand-in for a text without a readable font (or any edit of it that gave it no text) would overwrite
    // the stored text with nothing: the record stays as it is until the text has content again.
    if (!storedFont(record) && textElement.text.isEmpty()) {
        return;
    }
    const std::int64_t alignment = static_cast<std::uint8_t>(textElement.alignment);
    if (static_cast<std::uint8_t>(record.integer("alignmentValue").value_or(0)) != alignment) {
        record.setValue("alignmentValue", alignment);
    }
    const std::optional<QColor> fillColor = coded::color(record, "fillColorObj");
    if (textElement.fillColor && fillColor != textElement.fillColor) {
        coded::setColor(record, "fillColorObj", *textElement.fillColor);
    } else if (!textElement.fillColor && fillColor) {
        coded::clear(record, "fillColorObj");
    }
    if (record.integer("fontAtlasHash") != fontAtlasHash(textElement.fontAtlas)) {
        writeAtlas(record, textElement.fontAtlas, archivedFontAtlas(textElement.fontAtlas));
    }
    if (storedFont(record) != textElement.fontDescriptor) {
        setStoredFont(record, textElement.fontDescriptor);
    }
    if (!detail::sameRect(storedLayoutRect(record), textElement.layoutRect)) {
        coded::setBoxedValue(record, "layoutRectValue", textElement.layoutRect);
    }
    const auto margin = static_cast<float>(textElement.margin);
    if (static_cast<float>(record.real("margin").value_or(0)) != margin) {
        record.setValue("margin", static_cast<double>(margin));
    }
    if (record.string("text") != textElement.text) {
        record.setValue("text", textElement.text);
    }
    if (storedTextColor(record) != textElement.textColor) {
        coded::setColor(record, "textColorObj", textElement.textColor);
    }
}

std::shared_ptr<ManagedTextElement> insertTextElement(
    const model::TextElement& textElement, objectstore::Context& context)
{
    if (const auto stored = PersistentStore::fetchComposableElement(detail::uuidText(textElement.id()), context)) {
        auto storedText = std::dynamic_pointer_cast<ManagedTextElement>(stored);
        if (storedText == nullptr) {
            fail(ManagedModelError::composableElementTypeDoesNotMatch);
        }
        return storedText;
    }
    const QByteArray archived = archivedFontAtlas(textElement.fontAtlas);
    auto record = detail::insertRecord<ManagedTextElement>(context, ManagedModelError::downcastFailed);
    record->setValue("uuid", detail::uuidText(textElement.id()));
    record->setValue("alignmentValue", static_cast<std::int64_t>(static_cast<std::uint8_t>(textElement.alignment)));
    if (textElement.fillColor) {
        coded::setColor(*record, "fillColorObj", *textElement.fillColor);
    }
    writeAtlas(*record, textElement.fontAtlas, archived);
    setStoredFont(*record, textElement.fontDescriptor);
    coded::setBoxedValue(*record, "layoutRectValue", textElement.layoutRect);
    record->setValue("margin", static_cast<double>(static_cast<float>(textElement.margin)));
    record->setValue("text", textElement.text);
    coded::setColor(*record, "textColorObj", textElement.textColor);
    return record;
}

void bindPersistentStoreId(const ManagedTextElement& record, const model::TextElement& textElement)
{
    const std::optional<QString> uuid = record.string("uuid");
    if (!uuid || *uuid != detail::uuidText(textElement.id())) {
        fail(ManagedModelError::uuidNotMatched);
    }
    detail::bindObjectId(*textElement.persistentStoreId(), record.objectId());
}

} // namespace persistent_store
