#include <CoreDataModel/FontDescriptorCoding.hpp>
#include <CoreDataModel/PDFPageTickSerializer.hpp>
#include <CoreDataModel/ValueTransformers.hpp>

#include <Model/ColorSerializer.hpp>
#include <Model/TextElement.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/PropertyList.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>

namespace core_data_model_test {
namespace {

namespace archive = platform::archive;
namespace names = core_data_model::transformer_names;
using archive::ArchiveObject;
using core_data_model::FontDescriptorCoding;
using core_data_model::PDFPageTickSerializer;

const platform::objectstore::ValueTransformer& transformer(std::string_view name)
{
    const auto* found = core_data_model::valueTransformers()->transformer(name);
    EXPECT_NE(found, nullptr) << name;
    return *found;
}

ArchiveObject tick(std::int64_t tick, std::int64_t pageIndex)
{
    return ArchiveObject::codable(std::make_shared<PDFPageTickSerializer>(tick, pageIndex));
}

ArchiveObject colorSerializer(const model::Color& color)
{
    return ArchiveObject::codable(std::make_shared<model::ColorSerializer>(color));
}

model::Color gradient()
{
    return model::Color::gradient(
        { { { Qt::red, 0.0F }, { QColor(0, 0, 255, 128), 1.0F } }, QPointF(0, 0), QPointF(10, 20) });
}

struct TransformerCase {
    std::string description;
    std::string_view transformer;
    ArchiveObject object;
    bool allowed;
};

void PrintTo(const TransformerCase& c, std::ostream* os)
{
    *os << c.description;
}

class TransformerCases : public ::testing::TestWithParam<TransformerCase> { };

// An allowed object comes back with the same content (compared by archiving both); a disallowed one is refused
// when written, and bytes holding it (written by another way) read as nothing.
TEST_P(TransformerCases, AllowedObjectsRoundTripAndOthersAreRefused)
{
    const TransformerCase& c = GetParam();
    const auto& subject = transformer(c.transformer);
    if (c.allowed) {
        const std::any decoded = subject.decode(subject.encode(c.object));
        const ArchiveObject* object = core_data_model::archiveObject(decoded);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(archive::archivedData(*object), archive::archivedData(c.object));
    } else {
        EXPECT_ANY_THROW(subject.encode(c.object));
        EXPECT_FALSE(subject.decode(archive::archivedData(c.object)).has_value());
    }
}

INSTANTIATE_TEST_SUITE_P(ValueTransformers, TransformerCases,
    ::testing::Values(TransformerCase { "valueRect", names::value, ArchiveObject::boxed(QRectF(1, 2, 3, 4)), true },
        TransformerCase { "valuePoint", names::value, ArchiveObject::boxed(QPointF(-1.5, 2)), true },
        TransformerCase { "valueSize", names::value, ArchiveObject::boxed(QSizeF(1920, 1080)), true },
        TransformerCase {
            "valueInsets", names::value, ArchiveObject::boxed(platform::geometry::EdgeInsets { 1, 2, 3, 4 }), true },
        TransformerCase {
            "valueOffset", names::value, ArchiveObject::boxed(platform::geometry::Offset { 5, -6 }), true },
        TransformerCase { "valueTransform", names::value, ArchiveObject::boxed(QTransform(0, 1, -1, 0, 10, 20)), true },
        TransformerCase { "valueNumberIsAValue", names::value, ArchiveObject::real(0.5), true },
        TransformerCase { "valueRefusesColor", names::value, ArchiveObject::color(Qt::red), false },
        TransformerCase { "valueRefusesString", names::value, ArchiveObject::string("{{1, 2}, {3, 4}}"), false },
        TransformerCase { "color", names::color, ArchiveObject::color(QColor(10, 20, 30, 40)), true },
        TransformerCase { "colorRefusesValue", names::color, ArchiveObject::boxed(QPointF(1, 2)), false },
        TransformerCase {
            "colorRefusesSerializer", names::color, colorSerializer(model::Color::solid(Qt::red)), false },
        TransformerCase {
            "serializerSolid", names::colorSerializer, colorSerializer(model::Color::solid(Qt::green)), true },
        TransformerCase { "serializerGradient", names::colorSerializer, colorSerializer(gradient()), true },
        TransformerCase { "serializerClear", names::colorSerializer, colorSerializer(model::Color::clear()), true },
        TransformerCase { "serializerTakesColor", names::colorSerializer, ArchiveObject::color(Qt::blue), true },
        TransformerCase { "serializerTakesValue", names::colorSerializer, ArchiveObject::boxed(QSizeF(1, 1)), true },
        TransformerCase { "serializerRefusesTick", names::colorSerializer, tick(1, 2), false },
        TransformerCase { "url", names::url, ArchiveObject::url(QUrl("https://example.com/a%20b?c=1")), true },
        TransformerCase { "urlRefusesString", names::url, ArchiveObject::string("https://example.com"), false },
        TransformerCase {
            "pageTicks", names::pdfPageTick, ArchiveObject::array({ tick(0, 0), tick(60, 1), tick(90, 3) }), true },
        TransformerCase { "pageTicksEmpty", names::pdfPageTick, ArchiveObject::array({}), true },
        TransformerCase { "pageTicksRefuseAStringInside", names::pdfPageTick,
            ArchiveObject::array({ tick(0, 0), ArchiveObject::string("1") }), false },
        TransformerCase { "pageTicksRefuseADictionary", names::pdfPageTick,
            ArchiveObject::dictionary({ { { ArchiveObject::string("t"), tick(0, 0) } } }), false },
        TransformerCase { "font", names::fontDescriptor,
            ArchiveObject::codable(std::make_shared<FontDescriptorCoding>(QFont("DejaVu Sans", 13))), true },
        TransformerCase { "fontRefusesColor", names::fontDescriptor, ArchiveObject::color(Qt::black), false }),
    [](const ::testing::TestParamInfo<TransformerCase>& info) { return info.param.description; });

TEST(ValueTransformers, AllSixAreRegisteredUnderTheirNames)
{
    for (std::string_view name :
        { "ColorSerializerValueTransformer", "NSURLValueTransformer", "NSValueValueTransformer",
            "PDFPageTickTransformer", "UIColorValueTransformer", "UIFontDescriptorValueTransformer" }) {
        EXPECT_TRUE(core_data_model::valueTransformers()->contains(name)) << name;
    }
}

TEST(ValueTransformers, DamagedBytesReadAsNothingAndNonArchiveObjectsAreNotWritten)
{
    for (std::string_view name :
        { names::colorSerializer, names::url, names::value, names::pdfPageTick, names::color, names::fontDescriptor }) {
        const auto& subject = transformer(name);
        EXPECT_FALSE(subject.decode(QByteArray()).has_value()) << name;
        EXPECT_FALSE(subject.decode(QByteArray("bplist00 not really")).has_value()) << name;
        QByteArray truncated = archive::archivedData(ArchiveObject::color(Qt::red));
        truncated.chop(10);
        EXPECT_FALSE(subject.decode(truncated).has_value()) << name;
        EXPECT_ANY_THROW(subject.encode(std::any(QRectF(0, 0, 1, 1)))) << name;
    }
}

TEST(ValueTransformers, DecodedObjectsAreTheirValues)
{
    const auto& ticks = transformer(names::pdfPageTick);
    const std::any decoded = ticks.decode(ticks.encode(ArchiveObject::array({ tick(0, 2), tick(120, 5) })));
    const auto* array = core_data_model::archiveObject(decoded)->asArray();
    ASSERT_NE(array, nullptr);
    ASSERT_EQ(array->size(), 2u);
    EXPECT_EQ((*array)[1].asCodable<PDFPageTickSerializer>()->pageTick(), (model::PDFPageTick { 120, 5 }));

    const auto& colors = transformer(names::colorSerializer);
    const std::any color = colors.decode(colors.encode(colorSerializer(gradient())));
    EXPECT_EQ(core_data_model::archiveObject(color)->asCodable<model::ColorSerializer>()->color(), gradient());
}

// An archive object writing chosen entries under a chosen class name, to make archives as other writers do.
class HandWritten : public archive::Codable {
public:
    HandWritten(std::string_view name, std::function<void(archive::KeyedEncoder&)> write)
        : name_(name)
        , write_(std::move(write))
    {
    }
    [[nodiscard]] std::string_view archiveClassName() const override { return name_; }
    void encode(archive::KeyedEncoder& encoder) const override { write_(encoder); }

private:
    std::string_view name_;
    std::function<void(archive::KeyedEncoder&)> write_;
};

std::any decodeHandWritten(
    std::string_view transformerName, std::string_view className, std::function<void(archive::KeyedEncoder&)> write)
{
    const auto object = ArchiveObject::codable(std::make_shared<HandWritten>(className, std::move(write)));
    return transformer(transformerName).decode(archive::archivedData(object));
}

TEST(PDFPageTickSerializer, IsStoredUnderItsClassNameWithKeysTAndI)
{
    const std::any decoded
        = decodeHandWritten(names::pdfPageTick, PDFPageTickSerializer::className, [](archive::KeyedEncoder& encoder) {
              encoder.encodeInt(u"t", 240);
              encoder.encodeInt(u"i", 7);
          });
    ASSERT_NE(core_data_model::archiveObject(decoded), nullptr);
    EXPECT_EQ(core_data_model::archiveObject(decoded)->asCodable<PDFPageTickSerializer>()->pageTick(),
        (model::PDFPageTick { 240, 7 }));

    const std::any partial = decodeHandWritten(names::pdfPageTick, PDFPageTickSerializer::className,
        [](archive::KeyedEncoder& encoder) { encoder.encodeInt(u"t", 30); });
    EXPECT_EQ(core_data_model::archiveObject(partial)->asCodable<PDFPageTickSerializer>()->pageTick(),
        (model::PDFPageTick { 30, 0 }));
}

TEST(FontDescriptorCoding, OurOwnArchivesBringTheFontBackExactly)
{
    QFont styled("DejaVu Serif", 21);
    styled.setItalic(true);
    styled.setWeight(QFont::DemiBold);
    // Qt's own description keeps only six significant digits of a size.
    QFont finelySized("DejaVu Sans");
    finelySized.setPointSizeF(14.01220703125);
    QFont pixelSized("DejaVu Sans Mono");
    pixelSized.setPixelSize(19);
    // The description separates its fields with commas, which names may hold too.
    QFont commaInNames;
    commaInNames.setFamily("Dej,Vu Serif,");
    commaInNames.setPointSize(21);
    commaInNames.setWeight(QFont::DemiBold);
    commaInNames.setStyleName("Semi,Bold");
    const auto& fonts = transformer(names::fontDescriptor);
    for (const QFont& font : { styled, finelySized, pixelSized, commaInNames }) {
        const std::any decoded
            = fonts.decode(fonts.encode(ArchiveObject::codable(std::make_shared<FontDescriptorCoding>(font))));
        ASSERT_NE(core_data_model::archiveObject(decoded), nullptr) << font.toString().toStdString();
        const QFont read = core_data_model::archiveObject(decoded)->asCodable<FontDescriptorCoding>()->font();
        EXPECT_EQ(read, font) << font.toString().toStdString();
        EXPECT_EQ(read.pointSizeF(), font.pointSizeF()) << font.toString().toStdString();
    }
}

TEST(FontDescriptorCoding, ArchivesWithOnlyTheStandardAttributesAreRead)
{
    auto attributes = [](archive::ObjectDictionary dictionary) {
        return [dictionary](archive::KeyedEncoder& encoder) {
            encoder.encodeObject(u"UIFontDescriptorAttributes", ArchiveObject::dictionary(dictionary));
        };
    };
    auto entry = [](const char* key, ArchiveObject value) {
        return std::pair { ArchiveObject::string(QString::fromUtf8(key)), std::move(value) };
    };

    const std::any named = decodeHandWritten(names::fontDescriptor, FontDescriptorCoding::className,
        attributes({ { entry("NSFontNameAttribute", ArchiveObject::string("DejaVu Sans")),
            entry("NSFontSizeAttribute", ArchiveObject::real(17)) } }));
    ASSERT_NE(core_data_model::archiveObject(named), nullptr);
    const QFont font = core_data_model::archiveObject(named)->asCodable<FontDescriptorCoding>()->font();
    EXPECT_EQ(font.family(), "DejaVu Sans");
    EXPECT_EQ(font.pointSizeF(), 17);

    archive::ObjectDictionary traits { { entry("NSCTFontSymbolicTrait", ArchiveObject::integer(3)) } };
    const std::any styled = decodeHandWritten(names::fontDescriptor, FontDescriptorCoding::className,
        attributes({ { entry("NSFontFamilyAttribute", ArchiveObject::string("DejaVu Serif")),
            entry("NSCTFontTraitsAttribute", ArchiveObject::dictionary(traits)) } }));
    const QFont styledFont = core_data_model::archiveObject(styled)->asCodable<FontDescriptorCoding>()->font();
    EXPECT_EQ(styledFont.family(), "DejaVu Serif");
    EXPECT_TRUE(styledFont.italic());
    EXPECT_TRUE(styledFont.bold());

    // Nothing that names a font: no object.
    const std::any nameless = decodeHandWritten(names::fontDescriptor, FontDescriptorCoding::className,
        attributes({ { entry("NSFontSizeAttribute", ArchiveObject::real(12)) } }));
    EXPECT_FALSE(nameless.has_value());
}

// Sizes from 65536 on crash the font engine when the text is laid out: an archive that carries one, in its size
// entry or in its description, is damaged and reads as nothing.
TEST(FontDescriptorCoding, SizesBeyondTheLargestAreRefused)
{
    auto sized = [](double points, int pixels) {
        QFont font(QStringLiteral("DejaVu Sans"));
        if (pixels > 0) {
            font.setPixelSize(pixels);
        } else {
            font.setPointSizeF(points);
        }
        return font;
    };
    auto entry = [](const char* key, ArchiveObject value) {
        return std::pair { ArchiveObject::string(QString::fromUtf8(key)), std::move(value) };
    };
    struct Case {
        const char* description;
        QFont described;
        std::optional<double> sizeEntry;
        bool read;
    };
    const Case cases[] = {
        { "largest size", sized(model::TextElement::largestFontSize, 0), model::TextElement::largestFontSize, true },
        { "largest pixel size", sized(0, 4096), std::nullopt, true },
        { "size entry of 65536", sized(12, 0), 65536, false },
        { "size entry of 1e300", sized(12, 0), 1e300, false },
        { "description of 65536 points", sized(65536, 0), std::nullopt, false },
        { "description of 65536 pixels", sized(0, 65536), std::nullopt, false },
        { "description of 4097 points without a size entry", sized(4097, 0), std::nullopt, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        archive::ObjectDictionary attributes { { entry("NSFontFamilyAttribute", ArchiveObject::string("DejaVu Sans")),
            entry("com_plumo_fontDescription", ArchiveObject::string(c.described.toString())) } };
        if (c.sizeEntry) {
            attributes.entries.push_back(entry("NSFontSizeAttribute", ArchiveObject::real(*c.sizeEntry)));
        }
        const std::any decoded = decodeHandWritten(
            names::fontDescriptor, FontDescriptorCoding::className, [&attributes](archive::KeyedEncoder& encoder) {
                encoder.encodeObject(u"UIFontDescriptorAttributes", ArchiveObject::dictionary(attributes));
            });
        EXPECT_EQ(decoded.has_value(), c.read);
    }

    // Without a description the size entry alone is read.
    const std::any plain = decodeHandWritten(
        names::fontDescriptor, FontDescriptorCoding::className, [&entry](archive::KeyedEncoder& encoder) {
            encoder.encodeObject(u"UIFontDescriptorAttributes",
                ArchiveObject::dictionary({ { entry("NSFontFamilyAttribute", ArchiveObject::string("DejaVu Sans")),
                    entry("NSFontSizeAttribute", ArchiveObject::real(65536)) } }));
        });
    EXPECT_FALSE(plain.has_value());
}

} // namespace
} // namespace core_data_model_test
