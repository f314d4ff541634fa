#include "SampleArchives.hpp"

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>
#include <platform/archive/PropertyList.hpp>

#include <gtest/gtest.h>

namespace {

using namespace platform::archive;
using samples::SampleNode;

ArchiveError errorOf(const QByteArray& data, const ClassSet& classes, const UnarchiveOptions& options)
{
    try {
        unarchivedObject(data, classes, options);
    } catch (const ArchiveException& error) {
        return error.code();
    }
    ADD_FAILURE() << "accepted";
    return ArchiveError::encodingFailed;
}

TEST(CodableClass, TreeReadsBackWithSharedChildrenDecodedOnce)
{
    const QByteArray data = archivedData(samples::sampleNodeTree());
    const auto root
        = unarchivedObject(data, { SampleNode::className }, samples::sampleOptions()).asCodable<SampleNode>();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->title, QStringLiteral("root"));
    EXPECT_EQ(root->anchor, QPointF(-1, 0.5));
    EXPECT_EQ(root->frame, QRectF(1, 1, 2, 2));
    EXPECT_EQ(root->count, 2);
    EXPECT_TRUE(root->flag);
    ASSERT_EQ(root->children.size(), 2u);
    EXPECT_EQ(root->children[0], root->children[1]);
    EXPECT_EQ(root->children[0]->title, QStringLiteral("leaf"));
}

TEST(CodableClass, SharedObjectIsWrittenOnce)
{
    const PlistValue plist = readPropertyList(archivedData(samples::sampleNodeTree()));
    const auto& objects = *plist.get<PlistDictionary>()->find(u"$objects")->get<PlistArray>();
    const auto leaves = std::count(objects.begin(), objects.end(), PlistValue("leaf"));
    EXPECT_EQ(leaves, 1);
}

TEST(CodableClass, KeysBeginningWithDollarAreEscaped)
{
    const PlistValue plist = readPropertyList(archivedData(samples::sampleNodeTree()));
    const auto& root
        = *plist.get<PlistDictionary>()->find(u"$objects")->get<PlistArray>()->at(1).get<PlistDictionary>();
    EXPECT_NE(root.find(u"$$raw"), nullptr);
    EXPECT_EQ(root.find(u"$raw"), nullptr);
}

class LegacyNode : public SampleNode {
public:
    using SampleNode::SampleNode;
    [[nodiscard]] std::string_view archiveClassName() const override { return oldClassName; }
};

TEST(CodableClass, OldClassNameDecodesAsTheCurrentClass)
{
    const auto legacy = std::make_shared<LegacyNode>(
        QStringLiteral("old"), std::vector<std::shared_ptr<const SampleNode>> {}, QPointF(), QRectF(), 0, false);
    const QByteArray data = archivedData(ArchiveObject::codable(legacy));
    const auto read
        = unarchivedObject(data, { SampleNode::className }, samples::sampleOptions()).asCodable<SampleNode>();
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->title, QStringLiteral("old"));
    EXPECT_EQ(read->archiveClassName(), SampleNode::className);

    // Without the alias the old name is unknown.
    ClassRegistry withoutAlias;
    withoutAlias.registerClass<SampleNode>();
    UnarchiveOptions options;
    options.registry = &withoutAlias;
    EXPECT_EQ(errorOf(data, { SampleNode::className }, options), ArchiveError::unknownClass);
}

TEST(CodableClass, UnregisteredAndDisallowedClassesAreRejected)
{
    const QByteArray data = archivedData(samples::sampleNodeTree());
    EXPECT_EQ(errorOf(data, { SampleNode::className }, {}), ArchiveError::unknownClass);
    EXPECT_EQ(errorOf(data, { class_names::array }, samples::sampleOptions()), ArchiveError::disallowedClass);
}

// An object whose entries do not make an object decodes as nil; inside a collection that is an error.
struct Fussy : Codable {
    static constexpr std::string_view className = "com_plumo3_Fussy";
    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(KeyedEncoder& encoder) const override { encoder.encodeDouble(u"ratio", 0.5); }
    static std::shared_ptr<const Fussy> decode(KeyedDecoder& decoder)
    {
        return decoder.containsValue(u"name") ? std::make_shared<Fussy>() : nullptr;
    }
};

TEST(CodableClass, ObjectThatDoesNotDecodeIsNil)
{
    ClassRegistry registry;
    registry.registerClass<Fussy>();
    UnarchiveOptions options;
    options.registry = &registry;
    const auto fussy = std::make_shared<Fussy>();
    EXPECT_TRUE(unarchivedObject(archivedData(ArchiveObject::codable(fussy)), { Fussy::className }, options).isNil());
    const QByteArray inArray = archivedData(ArchiveObject::array({ ArchiveObject::codable(fussy) }));
    EXPECT_EQ(errorOf(inArray, { Fussy::className, class_names::array }, options), ArchiveError::invalidObject);
}

// Reads the entries of a sample node with the wrong scalar kinds.
struct Mismatched : Codable {
    static constexpr std::string_view className = "com_plumo3_SampleNode";
    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(KeyedEncoder&) const override { }
    static std::shared_ptr<const Mismatched> decode(KeyedDecoder& decoder)
    {
        EXPECT_EQ(decoder.decodeInt(u"missing"), 0);
        EXPECT_FALSE(decoder.decodeBool(u"missing"));
        EXPECT_EQ(decoder.decodePoint(u"missing"), QPointF());
        EXPECT_EQ(decoder.decodeDouble(u"count"), 2.0);
        decoder.decodeInt(u"title");
        return std::make_shared<Mismatched>();
    }
};

TEST(CodableClass, ScalarOfTheWrongKindIsATypeMismatch)
{
    ClassRegistry registry;
    registry.registerClass<Mismatched>();
    UnarchiveOptions options;
    options.registry = &registry;
    EXPECT_EQ(errorOf(archivedData(samples::sampleNodeTree()), { Mismatched::className }, options),
        ArchiveError::typeMismatch);
}

} // namespace

// Children made inside encode() and dropped at once: each must be written as itself even when the allocator
// hands the next child the address of the one just freed.
struct Leaf : Codable {
    static constexpr std::string_view className = "com_plumo3_Leaf";
    explicit Leaf(double value)
        : value(value)
    {
    }
    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(KeyedEncoder& encoder) const override { encoder.encodeDouble(u"value", value); }
    static std::shared_ptr<const Leaf> decode(KeyedDecoder& decoder)
    {
        return std::make_shared<Leaf>(decoder.decodeDouble(u"value"));
    }
    double value;
};

struct Branch : Codable {
    static constexpr std::string_view className = "com_plumo3_Branch";
    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    void encode(KeyedEncoder& encoder) const override
    {
        encoder.encodeCodable(u"first", std::make_shared<Leaf>(1));
        encoder.encodeCodable(u"second", std::make_shared<Leaf>(2));
    }
    static std::shared_ptr<const Branch> decode(KeyedDecoder& decoder)
    {
        auto branch = std::make_shared<Branch>();
        branch->first = decoder.decodeObjectOfClass<Leaf>(u"first");
        branch->second = decoder.decodeObjectOfClass<Leaf>(u"second");
        return branch;
    }
    std::shared_ptr<const Leaf> first;
    std::shared_ptr<const Leaf> second;
};

TEST(CodableClass, ChildrenMadeWhileEncodingAreWrittenAsThemselves)
{
    ClassRegistry registry;
    registry.registerClass<Leaf>();
    registry.registerClass<Branch>();
    UnarchiveOptions options;
    options.registry = &registry;
    const QByteArray data = archivedData(ArchiveObject::codable(std::make_shared<Branch>()));
    const auto read = unarchivedObject(data, { Branch::className, Leaf::className }, options).asCodable<Branch>();
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->first, nullptr);
    ASSERT_NE(read->second, nullptr);
    EXPECT_EQ(read->first->value, 1.0);
    EXPECT_EQ(read->second->value, 2.0);
}
