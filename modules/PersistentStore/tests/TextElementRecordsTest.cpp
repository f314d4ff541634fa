#include "StoreSandbox.hpp"

#include <PersistentStore/TextElementRecords.hpp>

#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <CoreDataModel/ManagedComposableElement.hpp>
#include <CoreDataModel/ValueTransformers.hpp>
#include <FontAtlas/FontAtlasCoding.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>

#include <functional>
#include <memory>

namespace persistent_store_test {
namespace {

using namespace core_data_model;
using namespace persistent_store;
namespace archive = platform::archive;
using TextElementRecords = StoreSandbox;

model::FontAtlas atlas(double fontSize)
{
    model::FontAtlas value;
    value.glyphDescriptorMap.emplace(42, model::GlyphDescriptor { { 0, 0 }, { 0.5, 0.25 } });
    value.glyphDescriptorMap.emplace(7, model::GlyphDescriptor { { 0.5, 0 }, { 1, 0.25 } });
    value.fontSize = fontSize;
    value.margin = 2;
    value.textureWidth = 256;
    value.textureHeight = 128;
    return value;
}

model::TextElement textElement(QUuid id = QUuid::createUuid())
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(24);
    return model::TextElement(id, model::TextAlignment::center, QColor(Qt::yellow), atlas(24), font,
        { 10, 20, 300, 80 }, 4, QStringLiteral("Hello"), QColor(Qt::red));
}

TEST_F(TextElementRecords, ATextElementRoundTripsWithItsAtlas)
{
    const model::TextElement value = textElement();
    auto record = insertTextElement(value, context());
    context().save();
    bindPersistentStoreId(*record, value);
    reopen();
    auto reopened
        = std::dynamic_pointer_cast<ManagedTextElement>(context().fetch(ManagedTextElement::fetchRequest()).front());
    ElementCache cache;
    const model::TextElement read = readTextElement(*reopened, &cache);
    EXPECT_EQ(read, value);
    EXPECT_EQ(read.fontAtlas, value.fontAtlas);
    EXPECT_EQ(read.fontDescriptor, value.fontDescriptor);
    EXPECT_TRUE(cache.contains(value.id()));
    EXPECT_FALSE(context().hasChanges());
}

TEST_F(TextElementRecords, TheAtlasIsDecodedOnceAndArchivedOnlyWhenItChanged)
{
    model::TextElement value = textElement();
    auto record = insertTextElement(value, context());
    context().save();
    context().refresh(record);
    EXPECT_EQ(readTextElement(*record, nullptr).fontAtlas, value.fontAtlas);
    // The kept atlas answers the next read even when the stored bytes are gone.
    record->setValue("fontAtlasData", platform::objectstore::Value());
    EXPECT_EQ(readTextElement(*record, nullptr).fontAtlas, value.fontAtlas);
    context().rollback();

    const auto storedArchive = record->data("fontAtlasData");
    value.margin = 9;
    updateTextElement(*record, value);
    EXPECT_EQ(record->data("fontAtlasData"), storedArchive);
    EXPECT_EQ(record->real("margin"), 9.0);
    value.fontAtlas = atlas(30);
    updateTextElement(*record, value);
    EXPECT_NE(record->data("fontAtlasData"), storedArchive);
    EXPECT_EQ(record->integer("fontAtlasHash"), fontAtlasHash(value.fontAtlas));
    EXPECT_EQ(readTextElement(*record, nullptr).fontAtlas, value.fontAtlas);
}

TEST_F(TextElementRecords, OnlyWhatDiffersIsWritten)
{
    model::TextElement value = textElement();
    value.fillColor = std::nullopt;
    value.textColor = QColor(Qt::black);
    auto record = insertTextElement(value, context());
    context().save();
    updateTextElement(*record, readTextElement(*record, nullptr));
    EXPECT_FALSE(context().hasChanges());

    // A text colour of another class reads as black, and writing black leaves it as it is.
    record->setObject("textColorObj", archive::ArchiveObject::string(QStringLiteral("not a colour")));
    EXPECT_EQ(readTextElement(*record, nullptr).textColor, QColor(Qt::black));
    updateTextElement(*record, value);
    const std::any kept = record->object("textColorObj");
    EXPECT_NE(archiveObject(kept)->asString(), nullptr);
    context().rollback();

    value.fillColor = QColor(Qt::blue);
    updateTextElement(*record, value);
    context().save();
    value.fillColor = std::nullopt;
    updateTextElement(*record, value);
    EXPECT_EQ(readTextElement(*record, nullptr).fillColor, std::nullopt);

    EXPECT_EQ(modelErrorOf([&] { updateTextElement(*record, textElement()); }), ManagedModelError::uuidNotFound);
    EXPECT_EQ(modelErrorOf([&] { bindPersistentStoreId(*record, textElement()); }), ManagedModelError::uuidNotMatched);
}

TEST_F(TextElementRecords, InsertReturnsAStoredElementUnchanged)
{
    const model::TextElement value = textElement();
    auto record = insertTextElement(value, context());
    model::TextElement changed = textElement(value.id());
    changed.text = QStringLiteral("Other");
    EXPECT_EQ(insertTextElement(changed, context()), record);
    EXPECT_EQ(record->string("text"), QStringLiteral("Hello"));
    auto camera = insert<ManagedCameraElement>();
    EXPECT_EQ(modelErrorOf([&] { insertTextElement(textElement(*camera->id()), context()); }),
        ManagedModelError::composableElementTypeDoesNotMatch);
}

// The font size the descriptor's reader refuses as damaged.
QFont fontBeyondTheLargestSize()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(model::TextElement::largestFontSize * 20);
    return font;
}

TEST_F(TextElementRecords, ATextWhoseFontCannotBeReadStandsInEmptyAndItsRecordIsKept)
{
    const struct {
        const char* name;
        std::function<void(ManagedTextElement&)> damage;
    } cases[] = {
        { "no descriptor", [](ManagedTextElement& r) { r.setObject("fontDescriptorObj", {}); } },
        { "a size beyond the largest",
            [](ManagedTextElement& r) {
                const auto coding = std::make_shared<FontDescriptorCoding>(fontBeyondTheLargestSize());
                r.setObject("fontDescriptorObj", archive::ArchiveObject::codable(coding));
            } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const model::TextElement value = textElement();
        auto record = insertTextElement(value, context());
        c.damage(*record);
        context().save();
        // Read again from the stored bytes, as on the next opening.
        context().refresh(record);
        const auto storedText = record->string("text");
        const auto storedAtlas = record->data("fontAtlasData");

        ElementCache cache;
        const model::TextElement read = readTextElement(*record, &cache);
        EXPECT_EQ(read.id(), value.id());
        EXPECT_TRUE(read.text.isEmpty()) << "nothing to draw";
        EXPECT_EQ(read.fontAtlas, model::FontAtlas {}) << "an empty atlas fails the layer's load";
        EXPECT_LE(read.fontDescriptor.pointSizeF(), model::TextElement::largestFontSize);
        EXPECT_EQ(read.layoutRect, value.layoutRect);
        EXPECT_FALSE(read.persistentStoreId()->isEmpty());
        EXPECT_TRUE(cache.contains(value.id()));

        // Saving the project writes the stand-in back: the record keeps what it holds.
        updateTextElement(*record, read);
        EXPECT_FALSE(context().hasChanges());
        EXPECT_EQ(record->string("text"), storedText);
        EXPECT_EQ(record->data("fontAtlasData"), storedAtlas);

        // Given text of its own, it is written whole and reads as it was given.
        model::TextElement given = textElement(value.id());
        given.text = QStringLiteral("Again");
        updateTextElement(*record, given);
        context().save();
        context().refresh(record);
        EXPECT_EQ(readTextElement(*record, nullptr), given);
    }
}

TEST_F(TextElementRecords, RecordsThatCannotBeReadSayWhy)
{
    struct Case {
        const char* name;
        std::function<void(ManagedTextElement&)> damage;
        std::optional<ManagedModelError> error;
    };
    const Case cases[] = {
        { "NoUuid", [](ManagedTextElement& r) { r.setValue("uuid", "not a uuid"); }, ManagedModelError::uuidNotFound },
        { "NoText", [](ManagedTextElement& r) { r.setValue("text", platform::objectstore::Value()); },
            ManagedModelError::textNotFound },
        { "NoAtlasData", [](ManagedTextElement& r) { r.setValue("fontAtlasData", platform::objectstore::Value()); },
            ManagedModelError::fontAtlasDataNotFound },
        { "ArchiveOfAnotherClass",
            [](ManagedTextElement& r) {
                r.setValue(
                    "fontAtlasData", archive::archivedData(archive::ArchiveObject::string(QStringLiteral("atlas"))));
            },
            ManagedModelError::fontAtlasUnarchiveFailed },
        // Bytes that are no archive, or a damaged atlas, are the archive reader's errors.
        { "NotAnArchive", [](ManagedTextElement& r) { r.setValue("fontAtlasData", QByteArrayLiteral("atlas")); },
            std::nullopt },
        { "GlyphOutsideTheTexture",
            [](ManagedTextElement& r) {
                model::FontAtlas damaged = atlas(12);
                damaged.glyphDescriptorMap[3] = model::GlyphDescriptor { { 0, 0 }, { 2, 2 } };
                r.setValue("fontAtlasData", archivedFontAtlas(damaged));
            },
            std::nullopt },
    };
    for (const Case& c : cases) {
        auto record = insertTextElement(textElement(), context());
        context().save();
        context().refresh(record);
        c.damage(*record);
        if (c.error) {
            EXPECT_EQ(modelErrorOf([&] { std::ignore = readTextElement(*record, nullptr); }), *c.error) << c.name;
        } else {
            EXPECT_THROW(std::ignore = readTextElement(*record, nullptr), archive::ArchiveException) << c.name;
        }
        context().rollback();
    }
}

} // namespace
} // namespace persistent_store_test
