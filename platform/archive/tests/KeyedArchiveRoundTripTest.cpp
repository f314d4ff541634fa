#include "SampleArchives.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyList.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace {

using namespace platform::archive;
namespace n = class_names;

struct RoundTripCase {
    const char* name;
    ArchiveObject object;
    friend void PrintTo(const RoundTripCase& value, std::ostream* out) { *out << value.name; }
};

class CommonClassRoundTrip : public ::testing::TestWithParam<RoundTripCase> { };

TEST_P(CommonClassRoundTrip, ReadsBackEqualInBothFormats)
{
    for (const auto format : { PropertyListFormat::binary, PropertyListFormat::xml }) {
        const QByteArray data = archivedData(GetParam().object, format);
        EXPECT_EQ(unarchivedObject(data, samples::everyClass()), GetParam().object);
    }
}

INSTANTIATE_TEST_SUITE_P(Classes, CommonClassRoundTrip,
    ::testing::Values(RoundTripCase { "nil", ArchiveObject() },
        RoundTripCase { "boolean", ArchiveObject::boolean(false) },
        RoundTripCase { "integer", ArchiveObject::integer(-9000000000) },
        RoundTripCase { "real", ArchiveObject::real(-0.3) },
        RoundTripCase { "string", ArchiveObject::string(QStringLiteral("日本 $null")) },
        RoundTripCase { "emptyString", ArchiveObject::string(QString()) },
        RoundTripCase { "data", ArchiveObject::data(QByteArray(300, '\x7f')) },
        RoundTripCase { "date", ArchiveObject::date(Date { -1234.5 }) },
        RoundTripCase { "uuid", ArchiveObject::uuid(QUuid::createUuid()) },
        RoundTripCase { "url", ArchiveObject::url(QUrl(QStringLiteral("https://example.com/a?b=c#d"))) },
        RoundTripCase { "fileUrl", ArchiveObject::url(QUrl::fromLocalFile(QStringLiteral("/tmp/x y/ü.mov"))) },
        RoundTripCase { "point", ArchiveObject::boxed(QPointF(0.1, -3e-9)) },
        RoundTripCase { "size", ArchiveObject::boxed(QSizeF(1920, 1080)) },
        RoundTripCase { "rect", ArchiveObject::boxed(QRectF(-1, 2.5, 3, 1e300)) },
        RoundTripCase { "nullRect",
            ArchiveObject::boxed(
                QRectF(std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(), 0, 0)) },
        RoundTripCase { "edgeInsets", ArchiveObject::boxed(platform::geometry::EdgeInsets { 0, 0, 1, 1 }) },
        RoundTripCase { "offset", ArchiveObject::boxed(platform::geometry::Offset { -0.5, 12 }) },
        RoundTripCase { "transform", ArchiveObject::boxed(QTransform(2, 0.1, -0.1, 2, -7, 8.25)) },
        RoundTripCase { "color", ArchiveObject::color(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.8f)) },
        RoundTripCase { "extendedColor", ArchiveObject::color(QColor::fromRgbF(1.25f, -0.5f, 0, 1)) },
        // A wide-gamut colour as a tablet writes it, and components no 32-bit float holds.
        RoundTripCase { "wideGamutColor", ArchiveObject::color(ArchivedColor { 1.00044, 0.227608, 0.186702, 1 }) },
        RoundTripCase { "colorBeyondFloats", ArchiveObject::color(ArchivedColor { 1e300, -690001.58, 1e-300, 0.1 }) },
        RoundTripCase { "array", ArchiveObject::array({ ArchiveObject::integer(1), ArchiveObject::array({}) }) },
        RoundTripCase { "set", ArchiveObject::set({ ArchiveObject::string(QStringLiteral("a")) }) },
        RoundTripCase { "everyKind", samples::everyKindSample() }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeyedArchive, ArchiveHasTheFormatsHeaderAndClassDescriptions)
{
    const PlistValue plist = readPropertyList(archivedData(ArchiveObject::array({ ArchiveObject::integer(5) })));
    const auto& archive = *plist.get<PlistDictionary>();
    EXPECT_EQ(*archive.find(u"$archiver"), PlistValue("NSKeyedArchiver"));
    EXPECT_EQ(*archive.find(u"$version"), PlistValue(100000));
    const auto& top = *archive.find(u"$top")->get<PlistDictionary>();
    EXPECT_EQ(*top.find(u"root"), PlistValue(PlistUid { 1 }));
    const auto& objects = *archive.find(u"$objects")->get<PlistArray>();
    ASSERT_EQ(objects.size(), 4u);
    EXPECT_EQ(objects[0], PlistValue("$null"));
    const auto& array = *objects[1].get<PlistDictionary>();
    EXPECT_EQ(*array.find(u"NS.objects"), PlistValue(PlistArray { PlistValue(PlistUid { 2 }) }));
    EXPECT_EQ(objects[2], PlistValue(5));
    const auto& classEntry = *objects[3].get<PlistDictionary>();
    EXPECT_EQ(*classEntry.find(u"$classname"), PlistValue("NSArray"));
    EXPECT_EQ(*classEntry.find(u"$classes"), PlistValue(PlistArray { PlistValue("NSArray"), PlistValue("NSObject") }));
}

TEST(KeyedArchive, ValueBoxesUseTextForms)
{
    const PlistValue plist = readPropertyList(archivedData(ArchiveObject::boxed(QRectF(1, 2, 3.5, 4))));
    const auto& objects = *plist.get<PlistDictionary>()->find(u"$objects")->get<PlistArray>();
    const auto& box = *objects[1].get<PlistDictionary>();
    EXPECT_EQ(*box.find(u"NS.special"), PlistValue(3));
    const auto textUid = box.find(u"NS.rectval")->get<PlistUid>()->value;
    EXPECT_EQ(objects[textUid], PlistValue("{{1, 2}, {3.5, 4}}"));
}

TEST(KeyedArchive, ColorsCarryComponentsInBothStoredForms)
{
    const PlistValue plist = readPropertyList(archivedData(ArchiveObject::color(QColor::fromRgbF(1, 0, 0, 0.25f))));
    const auto& color
        = *plist.get<PlistDictionary>()->find(u"$objects")->get<PlistArray>()->at(1).get<PlistDictionary>();
    EXPECT_EQ(*color.find(u"UIRed"), PlistValue(1.0));
    EXPECT_NEAR(*color.find(u"UIAlpha")->get<double>(), 0.25, 1e-4);
    EXPECT_EQ(*color.find(u"UIColorComponentCount"), PlistValue(4));
    const QByteArray text = *color.find(u"NSRGB")->get<QByteArray>();
    EXPECT_TRUE(text.startsWith("1 0 0 0.25")) << text.constData();
    EXPECT_TRUE(text.endsWith('\0'));

    // The 32-bit forms for readers that know no other, the exact ones beside them.
    const ArchivedColor wide { 1.00044, 0.227608, 0.186702, 0.1 };
    const PlistValue widePlist = readPropertyList(archivedData(ArchiveObject::color(wide)));
    const auto& wideColor
        = *widePlist.get<PlistDictionary>()->find(u"$objects")->get<PlistArray>()->at(1).get<PlistDictionary>();
    EXPECT_EQ(*wideColor.find(u"UIRed"), PlistValue(double { 1.00044f }));
    EXPECT_EQ(*wideColor.find(u"UIRed-Double"), PlistValue(1.00044));
    EXPECT_EQ(*wideColor.find(u"UIAlpha"), PlistValue(double { 0.1f }));
    EXPECT_EQ(*wideColor.find(u"UIAlpha-Double"), PlistValue(0.1));
}

TEST(KeyedArchive, ColorsAreReadFromTheirExactComponentsFirst)
{
    PlistDictionary color;
    for (const char* key : { "UIRed", "UIGreen", "UIBlue", "UIAlpha" }) {
        color.insert(QString::fromLatin1(key), PlistValue(double { 0.3f }));
    }
    color.insert(QStringLiteral("UIRed-Double"), PlistValue(0.3));
    color.insert(QStringLiteral("UIAlpha-Double"), PlistValue(1.0));
    color.insert(QStringLiteral("$class"), PlistValue(PlistUid { 2 }));
    PlistDictionary colorClass;
    colorClass.insert(QStringLiteral("$classname"), PlistValue("UIColor"));
    PlistDictionary top;
    top.insert(QStringLiteral("root"), PlistValue(PlistUid { 1 }));
    PlistDictionary archive;
    archive.insert(QStringLiteral("$archiver"), PlistValue("NSKeyedArchiver"));
    archive.insert(QStringLiteral("$version"), PlistValue(100000));
    archive.insert(QStringLiteral("$top"), PlistValue(top));
    archive.insert(QStringLiteral("$objects"),
        PlistValue(PlistArray { PlistValue("$null"), PlistValue(color), PlistValue(colorClass) }));
    const ArchiveObject read
        = unarchivedObject(writePropertyList(PlistValue(archive), PropertyListFormat::binary), { n::color });
    ASSERT_NE(read.asColor(), nullptr);
    EXPECT_EQ(*read.asColor(), (ArchivedColor { 0.3, double { 0.3f }, double { 0.3f }, 1.0 }));
}

// Archives written elsewhere use other stored forms for the same values.
TEST(KeyedArchive, ReadsOtherStoredFormsOfColorsAndValues)
{
    PlistDictionary white;
    white.insert(QStringLiteral("NSWhite"), PlistValue(QByteArray("0.5\0", 4)));
    white.insert(QStringLiteral("NSColorSpace"), PlistValue(4));
    white.insert(QStringLiteral("$class"), PlistValue(PlistUid { 3 }));
    PlistDictionary insets;
    insets.insert(QStringLiteral("NS.special"), PlistValue(12));
    for (const char* key : { "NS.edgeval.top", "NS.edgeval.left", "NS.edgeval.bottom", "NS.edgeval.right" }) {
        insets.insert(QString::fromLatin1(key), PlistValue(0.25));
    }
    insets.insert(QStringLiteral("$class"), PlistValue(PlistUid { 4 }));
    PlistDictionary colorClass;
    colorClass.insert(QStringLiteral("$classname"), PlistValue("UIColor"));
    PlistDictionary valueClass;
    valueClass.insert(QStringLiteral("$classname"), PlistValue("NSValue"));
    PlistDictionary array;
    array.insert(QStringLiteral("NS.objects"),
        PlistValue(PlistArray { PlistValue(PlistUid { 2 }), PlistValue(PlistUid { 6 }) }));
    array.insert(QStringLiteral("$class"), PlistValue(PlistUid { 5 }));
    PlistDictionary arrayClass;
    arrayClass.insert(QStringLiteral("$classname"), PlistValue("NSMutableArray"));
    arrayClass.insert(
        QStringLiteral("$classes"), PlistValue(PlistArray { PlistValue("NSMutableArray"), PlistValue("NSArray") }));
    PlistDictionary top;
    top.insert(QStringLiteral("root"), PlistValue(PlistUid { 1 }));
    PlistDictionary archive;
    archive.insert(QStringLiteral("$archiver"), PlistValue("NSKeyedArchiver"));
    archive.insert(QStringLiteral("$version"), PlistValue(100000));
    archive.insert(QStringLiteral("$top"), PlistValue(top));
    archive.insert(QStringLiteral("$objects"),
        PlistValue(PlistArray { PlistValue("$null"), PlistValue(array), PlistValue(white), PlistValue(colorClass),
            PlistValue(valueClass), PlistValue(arrayClass), PlistValue(insets) }));
    const ArchiveObject read = unarchivedObject(
        writePropertyList(PlistValue(archive), PropertyListFormat::binary), { n::array, n::color, n::value });
    ASSERT_NE(read.asArray(), nullptr);
    ASSERT_EQ(read.asArray()->size(), 2u);
    EXPECT_EQ(*read.asArray()->at(0).asColor(), (ArchivedColor { 0.5, 0.5, 0.5, 1 }));
    EXPECT_EQ(*read.asArray()->at(1).asBoxed<platform::geometry::EdgeInsets>(),
        (platform::geometry::EdgeInsets { 0.25, 0.25, 0.25, 0.25 }));
}

TEST(KeyedArchive, AllowListAcceptsSubclassesThroughTheirSuperclass)
{
    const QByteArray numbers = archivedData(ArchiveObject::array({ ArchiveObject::real(0.5) }));
    EXPECT_NO_THROW(unarchivedObject(numbers, { n::array, n::value }));
    EXPECT_NO_THROW(unarchivedObject(numbers, { n::object }));
    try {
        unarchivedObject(numbers, { n::array, n::string });
        FAIL() << "a number was accepted where only strings were";
    } catch (const ArchiveException& error) {
        EXPECT_EQ(error.code(), ArchiveError::disallowedClass);
        EXPECT_NE(std::string(error.what()).find("NSNumber"), std::string::npos) << error.what();
    }
}

TEST(KeyedArchive, MissingRootReadsAsNil)
{
    PlistDictionary archive;
    archive.insert(QStringLiteral("$archiver"), PlistValue("NSKeyedArchiver"));
    archive.insert(QStringLiteral("$version"), PlistValue(100000));
    archive.insert(QStringLiteral("$top"), PlistValue(PlistDictionary {}));
    archive.insert(QStringLiteral("$objects"), PlistValue(PlistArray { PlistValue("$null") }));
    EXPECT_TRUE(
        unarchivedObject(writePropertyList(PlistValue(archive), PropertyListFormat::xml), { n::string }).isNil());
}

TEST(KeyedArchive, CollectionsCannotHoldNilOrInvalidValues)
{
    for (const auto& object : { ArchiveObject::array({ ArchiveObject() }), ArchiveObject::color(QColor()),
             ArchiveObject::boxed(QTransform(1, 0, 0.1, 0, 1, 0, 0, 0, 1)) }) {
        try {
            archivedData(object);
            FAIL() << "written";
        } catch (const ArchiveException& error) {
            EXPECT_EQ(error.code(), ArchiveError::encodingFailed);
        }
    }
}

} // namespace

namespace {

TEST(KeyedArchive, DictionaryEqualityIgnoresEntryOrder)
{
    const auto entry = [](const char* key, std::int64_t value) {
        return std::make_pair(ArchiveObject::string(QString::fromLatin1(key)), ArchiveObject::integer(value));
    };
    const ObjectDictionary forward { { entry("a", 1), entry("b", 2) } };
    const ObjectDictionary backward { { entry("b", 2), entry("a", 1) } };
    EXPECT_EQ(forward, backward);
    EXPECT_NE(forward, (ObjectDictionary { { entry("a", 1), entry("b", 3) } }));
    EXPECT_EQ(forward.find(u"b")->get<Number>()->toInt(), 2);
    EXPECT_EQ(forward.find(u"c"), nullptr);
}

} // namespace

namespace {

// The fuzzer starts from these; each must be a readable archive.
TEST(KeyedArchive, SeedArchivesAllRead)
{
    for (const auto& [name, data] : samples::sampleArchives()) {
        EXPECT_NO_THROW(unarchivedObject(data, samples::everyClass(), samples::sampleOptions())) << name;
    }
}

} // namespace
