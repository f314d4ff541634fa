#include "BinaryPlistBuilder.hpp"
#include "SampleArchives.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyList.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>

namespace {

using namespace platform::archive;

PlistValue uid(std::uint64_t value)
{
    return PlistValue(PlistUid { value });
}

PlistValue classEntry(const char* name)
{
    PlistDictionary entry;
    entry.insert(QStringLiteral("$classname"), PlistValue(name));
    entry.insert(QStringLiteral("$classes"), PlistValue(PlistArray { PlistValue(name), PlistValue("NSObject") }));
    return PlistValue(std::move(entry));
}

// A class description naming superclasses, as archives of subclasses carry them.
PlistValue subclassEntry(const char* name, std::initializer_list<const char*> superclasses)
{
    PlistArray classes { PlistValue(name) };
    for (const char* superclass : superclasses) {
        classes.emplace_back(superclass);
    }
    classes.emplace_back("NSObject");
    PlistDictionary entry;
    entry.insert(QStringLiteral("$classname"), PlistValue(name));
    entry.insert(QStringLiteral("$classes"), PlistValue(std::move(classes)));
    return PlistValue(std::move(entry));
}

PlistValue object(std::initializer_list<std::pair<const char*, PlistValue>> entries)
{
    PlistDictionary dictionary;
    for (const auto& [key, value] : entries) {
        dictionary.insert(QString::fromLatin1(key), value);
    }
    return PlistValue(std::move(dictionary));
}

PlistValue archive(PlistArray objects, PlistValue root = uid(1))
{
    objects.insert(objects.begin(), PlistValue("$null"));
    return object({ { "$version", PlistValue(100000) }, { "$archiver", PlistValue("NSKeyedArchiver") },
        { "$top", object({ { "root", std::move(root) } }) }, { "$objects", PlistValue(std::move(objects)) } });
}

QByteArray bytes(const PlistValue& value)
{
    return writePropertyList(value, PropertyListFormat::binary);
}

// An array (object 1, class at 2) holding the given references.
PlistArray arrayOf(PlistArray references)
{
    return { object({ { "NS.objects", PlistValue(std::move(references)) }, { "$class", uid(2) } }),
        classEntry("NSArray") };
}

// Arrays nested `depth` deep, each its own object.
QByteArray nestedArrays(std::uint64_t depth)
{
    PlistArray objects { classEntry("NSArray") };
    for (std::uint64_t i = 0; i < depth; ++i) {
        const PlistArray children = i + 1 < depth ? PlistArray { uid(i + 3) } : PlistArray {};
        objects.push_back(object({ { "NS.objects", PlistValue(children) }, { "$class", uid(1) } }));
    }
    return bytes(archive(std::move(objects), uid(2)));
}

// Arrays each holding the next one twice: few objects, 2^depth elements when expanded.
QByteArray sharedArrays(std::uint64_t depth)
{
    PlistArray objects { classEntry("NSArray") };
    for (std::uint64_t i = 0; i < depth; ++i) {
        const PlistArray children = i + 1 < depth ? PlistArray { uid(i + 3), uid(i + 3) } : PlistArray {};
        objects.push_back(object({ { "NS.objects", PlistValue(children) }, { "$class", uid(1) } }));
    }
    return bytes(archive(std::move(objects), uid(2)));
}

PlistArray withValue(const char* key, PlistValue text)
{
    return { object({ { "NS.special", PlistValue(3) }, { key, uid(3) }, { "$class", uid(2) } }), classEntry("NSValue"),
        std::move(text) };
}

struct MalformedCase {
    const char* name;
    QByteArray data;
    ArchiveError error;
    const char* messagePart;
    friend void PrintTo(const MalformedCase& value, std::ostream* out) { *out << value.name; }
};

class MalformedArchives : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedArchives, AreRejectedWithAClearError)
{
    // A hang would show as the test's CTest timeout; no wall-clock bound here, the machine may be loaded.
    try {
        unarchivedObject(GetParam().data, samples::everyClass(), samples::sampleOptions());
        FAIL() << "accepted";
    } catch (const ArchiveException& error) {
        EXPECT_EQ(error.code(), GetParam().error) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().messagePart), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedArchives,
    ::testing::Values(MalformedCase { "notAPropertyList", QByteArray("NSKeyedArchiver"),
                          ArchiveError::invalidPropertyList, "neither" },
        MalformedCase { "plistBomb",
            binaryPlist({ arrayObject({ 1, 1 }), arrayObject({ 2, 2 }), arrayObject({ 3, 3 }), arrayObject({ 4, 4 }),
                arrayObject({ 5, 5 }), arrayObject({ 6, 6 }), arrayObject({ 7, 7 }), arrayObject({ 8, 8 }),
                arrayObject({ 9, 9 }), arrayObject({ 10, 10 }), arrayObject({ 11, 11 }), arrayObject({ 12, 12 }),
                arrayObject({ 13, 13 }), arrayObject({ 14, 14 }), arrayObject({ 15, 15 }), arrayObject({ 16, 16 }),
                arrayObject({ 17, 17 }), arrayObject({ 18, 18 }), arrayObject({ 19, 19 }), arrayObject({ 20, 20 }),
                arrayObject({ 21, 21 }), arrayObject({ 22, 22 }), integerObject(0) }),
            ArchiveError::invalidPropertyList, "expands" },
        MalformedCase {
            "rootIsAnArray", bytes(PlistValue(PlistArray {})), ArchiveError::notAKeyedArchive, "not a dictionary" },
        MalformedCase { "otherArchiver",
            bytes(object({ { "$archiver", PlistValue("Other") }, { "$version", PlistValue(100000) } })),
            ArchiveError::notAKeyedArchive, "$archiver" },
        MalformedCase { "otherVersion",
            bytes(object({ { "$archiver", PlistValue("NSKeyedArchiver") }, { "$version", PlistValue(1) } })),
            ArchiveError::notAKeyedArchive, "$version" },
        MalformedCase { "noObjects",
            bytes(object({ { "$archiver", PlistValue("NSKeyedArchiver") }, { "$version", PlistValue(100000) },
                { "$top", object({}) } })),
            ArchiveError::notAKeyedArchive, "$objects" },
        MalformedCase { "rootPastTable", bytes(archive({ PlistValue("a") }, uid(9))), ArchiveError::invalidReference,
            "points past" },
        MalformedCase { "rootNotAReference", bytes(archive({ PlistValue("a") }, PlistValue(1))),
            ArchiveError::invalidReference, "not a reference" },
        MalformedCase { "arrayContainsItself", bytes(archive(arrayOf({ uid(1) }))), ArchiveError::referenceCycle,
            "contains itself" },
        MalformedCase { "tooDeep", nestedArrays(300), ArchiveError::tooDeep, "deeper" },
        MalformedCase { "sharedExpansion", sharedArrays(60), ArchiveError::tooLarge, "expands" },
        MalformedCase { "unknownClass", bytes(archive({ object({ { "$class", uid(2) } }), classEntry("EvilPayload") })),
            ArchiveError::unknownClass, "EvilPayload" },
        // A subclass may hold what its parent does not read: without a decoder of its own it is unknown.
        MalformedCase { "emptyCountedSet",
            bytes(archive({ object({ { "NS.objects", PlistValue(PlistArray {}) }, { "$class", uid(2) } }),
                subclassEntry("NSCountedSet", { "NSMutableSet", "NSSet" }) })),
            ArchiveError::unknownClass, "NSCountedSet" },
        MalformedCase { "unknownSubclassOfAnArray",
            bytes(archive({ object({ { "NS.objects", PlistValue(PlistArray {}) }, { "extra", PlistValue(1) },
                                { "$class", uid(2) } }),
                subclassEntry("ShoppingList", { "NSArray" }) })),
            ArchiveError::unknownClass, "ShoppingList" },
        MalformedCase { "tableEntryOfWrongKind", bytes(archive([] {
                           PlistArray objects = arrayOf({ uid(3) });
                           objects.emplace_back(PlistArray {});
                           return objects;
                       }())),
            ArchiveError::invalidObject, "unexpected kind" },
        MalformedCase { "classReferenceToString", bytes(archive({ object({ { "$class", uid(2) } }), PlistValue("x") })),
            ArchiveError::invalidReference, "class description" },
        MalformedCase { "noClass", bytes(archive({ object({ { "NS.objects", PlistValue(PlistArray {}) } }) })),
            ArchiveError::invalidObject, "names no class" },
        MalformedCase { "arrayWithoutElements",
            bytes(archive({ object({ { "$class", uid(2) } }), classEntry("NSArray") })), ArchiveError::invalidObject,
            "NS.objects" },
        MalformedCase { "arrayWithNil", bytes(archive(arrayOf({ uid(0) }))), ArchiveError::invalidObject, "nil" },
        MalformedCase { "keysAndValuesDiffer",
            bytes(archive({ object({ { "NS.keys", PlistValue(PlistArray { uid(3) }) },
                                { "NS.objects", PlistValue(PlistArray {}) }, { "$class", uid(2) } }),
                classEntry("NSDictionary"), PlistValue("k") })),
            ArchiveError::invalidObject, "differ" },
        MalformedCase { "shortUuid",
            bytes(archive({ object({ { "NS.uuidbytes", PlistValue(QByteArray(15, 'u')) }, { "$class", uid(2) } }),
                classEntry("NSUUID") })),
            ArchiveError::invalidObject, "15 bytes" },
        MalformedCase { "rectWithTwoNumbers", bytes(archive(withValue("NS.rectval", PlistValue("{1, 2}")))),
            ArchiveError::invalidObject, "NS.rectval" },
        MalformedCase { "rectTextNotAString", bytes(archive(withValue("NS.rectval", PlistValue(5)))),
            ArchiveError::disallowedClass, "NSNumber" },
        MalformedCase { "stringHoldingANumber",
            bytes(
                archive({ object({ { "NS.string", PlistValue(7) }, { "$class", uid(2) } }), classEntry("NSString") })),
            ArchiveError::invalidObject, "\"NS.string\" is an integer, not a string" },
        MalformedCase { "dateWithoutTime", bytes(archive({ object({ { "$class", uid(2) } }), classEntry("NSDate") })),
            ArchiveError::invalidObject, "\"NS.time\" is missing" },
        MalformedCase { "rangeValue",
            bytes(archive({ object({ { "NS.rangeval.location", PlistValue(1) }, { "NS.rangeval.length", PlistValue(2) },
                                { "$class", uid(2) } }),
                classEntry("NSValue") })),
            ArchiveError::invalidObject, "no type code; entries NS.rangeval.location, NS.rangeval.length" },
        MalformedCase { "valueOfUnknownKind",
            bytes(
                archive({ object({ { "NS.special", PlistValue(99) }, { "$class", uid(2) } }), classEntry("NSValue") })),
            ArchiveError::invalidObject, "unsupported kind" },
        MalformedCase { "colorWithoutComponents",
            bytes(archive(
                { object({ { "NSColorSpace", PlistValue(2) }, { "$class", uid(2) } }), classEntry("UIColor") })),
            ArchiveError::invalidObject, "colour" },
        MalformedCase { "colorWithNaN",
            bytes(archive({ object({ { "UIRed", PlistValue(std::nan("")) }, { "UIGreen", PlistValue(0.0) },
                                { "UIBlue", PlistValue(0.0) }, { "UIAlpha", PlistValue(1.0) }, { "$class", uid(2) } }),
                classEntry("UIColor") })),
            ArchiveError::invalidObject, "finite" },
        MalformedCase { "urlThatIsNoUrl",
            bytes(archive({ object({ { "NS.relative", uid(3) }, { "NS.base", uid(0) }, { "$class", uid(2) } }),
                classEntry("NSURL"), PlistValue("http://[::1") })),
            ArchiveError::invalidObject, "not a URL" },
        MalformedCase { "nodeWithWrongChildren",
            bytes(archive({ object({ { "title", uid(3) }, { "children", uid(3) }, { "$class", uid(2) } }),
                classEntry("com_plumo3_SampleNode"), PlistValue("t") })),
            ArchiveError::disallowedClass, "array was expected" }),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MalformedArchives, ClassOutsideTheAllowListIsNamed)
{
    const QByteArray data
        = bytes(archive({ object({ { "NS.time", PlistValue(1.0) }, { "$class", uid(2) } }), classEntry("NSDate") }));
    try {
        unarchivedObject(data, { "NSString", "NSArray" });
        FAIL() << "accepted";
    } catch (const ArchiveException& error) {
        EXPECT_EQ(error.code(), ArchiveError::disallowedClass);
        EXPECT_STREQ(error.what(),
            "ArchiveError.disallowedClass: class \"NSDate\" is not allowed here (allowed: NSArray, NSString)");
    }
}

TEST(MalformedArchives, UnknownSubclassesAreReadAsTheirParentOnlyWhenAllowed)
{
    const QByteArray data
        = bytes(archive({ object({ { "NS.objects", PlistValue(PlistArray { uid(3) }) }, { "$class", uid(2) } }),
            subclassEntry("NSCountedSet", { "NSMutableSet", "NSSet" }), PlistValue("one") }));
    EXPECT_THROW(unarchivedObject(data, { "NSSet", "NSString" }), ArchiveException);
    UnarchiveOptions options;
    options.readUnknownSubclassesAsParent = true;
    const ArchiveObject read = unarchivedObject(data, { "NSSet", "NSString" }, options);
    ASSERT_NE(read.asSet(), nullptr);
    EXPECT_EQ(*read.asSet(), ObjectSet { ArchiveObject::string("one") });
}

TEST(MalformedArchives, SharedObjectsWithinTheLimitAreRead)
{
    const ArchiveObject read = unarchivedObject(sharedArrays(8), { "NSArray" });
    ASSERT_NE(read.asArray(), nullptr);
    EXPECT_EQ(read.asArray()->size(), 2u);
}

} // namespace

namespace {

// Whatever colour reads must save again: a component past the largest a colour holds would become infinite.
TEST(MalformedArchives, ColorsBeyondTheExtendedRangeReadAndSaveAgain)
{
    const struct {
        const char* name;
        PlistValue colour;
    } cases[] = {
        { "text components",
            object({ { "NSRGB", PlistValue(QByteArray("0 1 690001.58\0", 14)) }, { "NSColorSpace", PlistValue(2) },
                { "$class", uid(2) } }) },
        { "number components",
            object({ { "UIRed", PlistValue(-1e300) }, { "UIGreen", PlistValue(65520.0) }, { "UIBlue", PlistValue(0.5) },
                { "UIAlpha", PlistValue(1.0) }, { "$class", uid(2) } }) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ArchiveObject read = unarchivedObject(bytes(archive({ c.colour, classEntry("UIColor") })), { "UIColor" });
        ASSERT_NE(read.asColor(), nullptr);
        QByteArray saved;
        ASSERT_NO_THROW(saved = archivedData(read));
        const ArchiveObject again = unarchivedObject(saved, { "UIColor" });
        EXPECT_EQ(again, read);
        EXPECT_EQ(archivedData(again), saved);
    }
}

TEST(MalformedArchives, OpacityOutsideTheRangeIsClamped)
{
    const QByteArray data
        = bytes(archive({ object({ { "UIRed", PlistValue(1.0) }, { "UIGreen", PlistValue(0.0) },
                              { "UIBlue", PlistValue(0.0) }, { "UIAlpha", PlistValue(1.5) }, { "$class", uid(2) } }),
            classEntry("UIColor") }));
    const ArchiveObject read = unarchivedObject(data, { "UIColor" });
    ASSERT_NE(read.asColor(), nullptr);
    EXPECT_EQ(*read.asColor(), (ArchivedColor { 1, 0, 0, 1 }));
}

} // namespace
