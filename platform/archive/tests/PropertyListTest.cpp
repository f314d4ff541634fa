#include "BinaryPlistBuilder.hpp"

#include <platform/archive/PropertyList.hpp>
#include <platform/archive/PropertyListError.hpp>

#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace platform::archive;

PlistValue everyKind()
{
    PlistDictionary inner;
    inner.insert(QStringLiteral("uid"), PlistValue(PlistUid { 7 }));
    inner.insert(QStringLiteral("date"), PlistValue(PlistDate { 86400 }));
    PlistDictionary root;
    root.insert(QStringLiteral("yes"), PlistValue(true));
    root.insert(QStringLiteral("no"), PlistValue(false));
    root.insert(QStringLiteral("negative"), PlistValue(std::int64_t { -5 }));
    root.insert(QStringLiteral("large"), PlistValue(std::int64_t { 1 } << 40));
    root.insert(QStringLiteral("real"), PlistValue(0.1));
    root.insert(QStringLiteral("text"), PlistValue(QStringLiteral("Grüße ✓")));
    root.insert(QStringLiteral("data"), PlistValue(QByteArray("\x00\x01\xfe", 3)));
    root.insert(QStringLiteral("list"), PlistValue(PlistArray { PlistValue(1), PlistValue("two") }));
    root.insert(QStringLiteral("inner"), PlistValue(std::move(inner)));
    return PlistValue(std::move(root));
}

class PropertyListFormats : public ::testing::TestWithParam<PropertyListFormat> { };

TEST_P(PropertyListFormats, EveryKindReadsBackEqual)
{
    const PlistValue value = everyKind();
    EXPECT_EQ(readPropertyList(writePropertyList(value, GetParam())), value);
}

INSTANTIATE_TEST_SUITE_P(
    Both, PropertyListFormats, ::testing::Values(PropertyListFormat::binary, PropertyListFormat::xml));

TEST(PropertyList, BinaryFormKeepsDictionaryOrder)
{
    const auto read = readPropertyList(writePropertyList(everyKind(), PropertyListFormat::binary));
    const auto& entries = read.get<PlistDictionary>()->entries();
    ASSERT_EQ(entries.size(), 9u);
    EXPECT_EQ(entries.front().first, QStringLiteral("yes"));
    EXPECT_EQ(entries.back().first, QStringLiteral("inner"));
}

TEST(PropertyList, WritingRejectsValuesTheFormatCannotHold)
{
    try {
        writePropertyList(PlistValue(QString(QChar(0)) + "x"), PropertyListFormat::binary);
        FAIL() << "a string with a NUL character was written";
    } catch (const PropertyListException& error) {
        EXPECT_EQ(error.code(), PropertyListError::unsupportedValue);
    }
    EXPECT_THROW(writePropertyList(PlistValue(PlistDate { 1e12 }), PropertyListFormat::binary), PropertyListException);
}

struct DamagedCase {
    const char* name;
    QByteArray bytes;
    PropertyListError error;
    friend void PrintTo(const DamagedCase& value, std::ostream* out) { *out << value.name; }
};

// A chain of arrays, each referring twice to the next: a few bytes that expand to 2^depth values.
QByteArray referenceBomb(std::uint8_t depth)
{
    std::vector<QByteArray> objects;
    for (std::uint8_t i = 0; i < depth; ++i) {
        objects.push_back(arrayObject({ static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(i + 1) }));
    }
    objects.push_back(integerObject(1));
    return binaryPlist(objects);
}

QByteArray deepChain(int depth)
{
    std::vector<QByteArray> objects;
    for (int i = 0; i < depth; ++i) {
        objects.push_back(arrayObject({ static_cast<std::uint8_t>(i + 1) }));
    }
    objects.push_back(integerObject(1));
    return binaryPlist(objects);
}

class DamagedPropertyLists : public ::testing::TestWithParam<DamagedCase> { };

TEST_P(DamagedPropertyLists, AreRejectedWithTheirReason)
{
    PropertyListLimits limits;
    limits.maxDepth = 64;
    limits.maxBytes = 4096;
    try {
        readPropertyList(GetParam().bytes, limits);
        FAIL() << "accepted";
    } catch (const PropertyListException& error) {
        EXPECT_EQ(error.code(), GetParam().error) << error.what();
        EXPECT_FALSE(std::string(error.what()).empty());
    }
}

QByteArray withTrailerByte(QByteArray bytes, int fromEnd, char value)
{
    bytes[bytes.size() - fromEnd] = value;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedPropertyLists,
    ::testing::Values(DamagedCase { "text", QByteArray("just some words"), PropertyListError::notAPropertyList },
        DamagedCase { "empty", QByteArray(), PropertyListError::notAPropertyList },
        DamagedCase { "huge", QByteArray(5000, '<'), PropertyListError::tooLarge },
        DamagedCase { "truncatedBinary", QByteArray("bplist00\x08"), PropertyListError::malformed },
        DamagedCase {
            "brokenXml", QByteArray("<?xml version=\"1.0\"?><plist><dict><key>a</key>"), PropertyListError::malformed },
        DamagedCase { "referenceBomb", referenceBomb(40), PropertyListError::tooManyObjects },
        DamagedCase { "selfContainingArray", binaryPlist({ arrayObject({ 0 }) }), PropertyListError::malformed },
        DamagedCase { "referencePastTable", binaryPlist({ arrayObject({ 9 }) }), PropertyListError::malformed },
        DamagedCase { "deepNesting", deepChain(100), PropertyListError::tooDeep },
        DamagedCase { "nonStringKey", binaryPlist({ QByteArray("\xD1\x01\x01", 3), integerObject(3) }),
            PropertyListError::malformed },
        DamagedCase { "keyWithNul",
            binaryPlist({ QByteArray("\xD1\x01\x02", 3), QByteArray("\x52k\0", 3), integerObject(3) }),
            PropertyListError::malformed },
        // A string value with a NUL reads in the library but cannot be written back.
        DamagedCase { "asciiStringWithNul", binaryPlist({ QByteArray("\x53" "a\0b", 4) }),
            PropertyListError::unsupportedValue },
        DamagedCase { "utf16StringWithNul", binaryPlist({ QByteArray("\x62\0a\0\0", 5) }),
            PropertyListError::unsupportedValue },
        DamagedCase { "lengthPastEnd", binaryPlist({ QByteArray("\x4F\x13\x7F\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 10) }),
            PropertyListError::malformed },
        DamagedCase { "unknownMarker", binaryPlist({ QByteArray("\x70", 1) }), PropertyListError::malformed },
        DamagedCase {
            "topPastTable", withTrailerByte(binaryPlist({ integerObject(1) }), 9, 5), PropertyListError::malformed },
        DamagedCase { "badReferenceWidth", withTrailerByte(binaryPlist({ integerObject(1) }), 25, 0),
            PropertyListError::malformed }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PropertyList, SharedChildrenWithinTheLimitAreRead)
{
    const PlistValue read = readPropertyList(referenceBomb(4));
    ASSERT_NE(read.get<PlistArray>(), nullptr);
    EXPECT_EQ(read.get<PlistArray>()->size(), 2u);
}

// The same array of two equal integers, once written with one shared object and once with two.
TEST(PropertyList, EqualValuesInOtherBytesAreTheSameList)
{
    const QByteArray shared = binaryPlist({ arrayObject({ 1, 1 }), integerObject(7) });
    const QByteArray apart = binaryPlist({ arrayObject({ 1, 2 }), integerObject(7), integerObject(7) });
    const QByteArray other = binaryPlist({ arrayObject({ 1, 2 }), integerObject(7), integerObject(8) });
    ASSERT_NE(shared, apart);
    EXPECT_TRUE(samePropertyList(shared, apart));
    EXPECT_FALSE(samePropertyList(shared, other));
    EXPECT_FALSE(samePropertyList(shared, QByteArray("bplist00 damaged")));
}

} // namespace
