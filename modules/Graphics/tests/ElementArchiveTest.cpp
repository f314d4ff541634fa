#include <Graphics/DrawingElementSerializer.hpp>
#include <Graphics/PathSerializer.hpp>
#include <Graphics/ShapeOperations.hpp>
#include <Graphics/ShapeSerializer.hpp>
#include <Graphics/SymbolSerializer.hpp>
#include <Model/ColorSerializer.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include "ShapeFixtures.hpp"

#include <gtest/gtest.h>

#include <functional>

namespace graphics {
namespace {

namespace archive = platform::archive;
using testing::rectangle;

// Writes whatever entries a test wants under a given class name.
class HandMadeObject : public archive::Codable {
public:
    HandMadeObject(std::string_view name, std::function<void(archive::KeyedEncoder&)> write)
        : name_(name)
        , write_(std::move(write))
    {
    }
    std::string_view archiveClassName() const override { return name_; }
    void encode(archive::KeyedEncoder& encoder) const override { write_(encoder); }

private:
    std::string_view name_;
    std::function<void(archive::KeyedEncoder&)> write_;
};

QByteArray handMade(std::string_view name, std::function<void(archive::KeyedEncoder&)> write)
{
    return archive::archivedData(
        archive::ArchiveObject::codable(std::make_shared<HandMadeObject>(name, std::move(write))));
}

std::shared_ptr<const archive::Codable> shapeArchiveObject(const model::Shape& shape)
{
    return std::make_shared<ShapeSerializer>(shape);
}

QByteArray floats(std::initializer_list<float> values)
{
    QByteArray bytes;
    for (const float value : values) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value); // the test machine is little-endian
    }
    return bytes;
}

class ElementArchive : public ::testing::Test {
protected:
    void SetUp() override { DrawingElementSerializer::registerArchiveClasses(); }

    static std::optional<model::Path> decodedPath(const QByteArray& data)
    {
        const auto root = archive::unarchivedObject(data, { PathSerializer::className });
        const auto serializer = root.asCodable<PathSerializer>();
        return serializer ? std::optional(serializer->path()) : std::nullopt;
    }

    static std::shared_ptr<const ShapeSerializer> decodedShape(const QByteArray& data)
    {
        return archive::unarchivedObject(data, { ShapeSerializer::className }).asCodable<ShapeSerializer>();
    }
};

TEST_F(ElementArchive, PathBytes)
{
    model::Path path;
    path.isClosed = true;
    path.nodes = { makeNode({ 1, 2 }, Point { 0, 0 }, std::nullopt) };
    const auto [types, points] = PathSerializer::encodedNodes(path);
    EXPECT_EQ(types, QByteArray("\x02", 1));
    EXPECT_EQ(points, floats({ 0, 0, 1, 2 }));

    path.nodes
        = { makeNode({ 5, 6 }, Point { 1, 2 }, Point { 3, 4 }), makeNode({ 7, 8 }, std::nullopt, Point { 9, 10 }) };
    const auto [types2, points2] = PathSerializer::encodedNodes(path);
    EXPECT_EQ(types2, QByteArray("\x03\x01", 2));
    EXPECT_EQ(points2, floats({ 1, 2, 3, 4, 5, 6, 9, 10, 7, 8 }));
}

TEST_F(ElementArchive, PathArchiveGoldenForm)
{
    model::Path path;
    path.isClosed = true;
    path.nodes = { makeNode({ 1, 2 }, Point { 0, 0 }, std::nullopt) };
    const QByteArray xml = archive::archivedData(
        archive::ArchiveObject::codable(std::make_shared<PathSerializer>(path)), archive::PropertyListFormat::xml);
    // Keys, value kinds and bytes as stored archives hold them: "types" 0x02, "points" the floats 0, 0, 1, 2.
    const QByteArray golden = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>$version</key>
	<integer>100000</integer>
	<key>$archiver</key>
	<string>NSKeyedArchiver</string>
	<key>$top</key>
	<dict>
		<key>root</key>
		<dict>
			<key>CF$UID</key>
			<integer>1</integer>
		</dict>
	</dict>
	<key>$objects</key>
	<array>
		<string>$null</string>
		<dict>
			<key>types</key>
			<dict>
				<key>CF$UID</key>
				<integer>2</integer>
			</dict>
			<key>points</key>
			<dict>
				<key>CF$UID</key>
				<integer>3</integer>
			</dict>
			<key>isClosed</key>
			<true/>
			<key>$class</key>
			<dict>
				<key>CF$UID</key>
				<integer>4</integer>
			</dict>
		</dict>
		<data>
		Ag==
		</data>
		<data>
		AAAAAAAAAAAAAIA/AAAAQA==
		</data>
		<dict>
			<key>$classes</key>
			<array>
				<string>com_plumo_PathSerializer</string>
				<string>NSObject</string>
			</array>
			<key>$classname</key>
			<string>com_plumo_PathSerializer</string>
		</dict>
	</array>
</dict>
</plist>
)";
    EXPECT_EQ(xml, golden);
    EXPECT_EQ(decodedPath(xml), path);
}

TEST_F(ElementArchive, PathRoundTrips)
{
    model::Path open = testing::circle(3, 4, 5);
    open.isClosed = false;
    open.nodes[1].inHandle.reset();
    for (const model::Path& path : { model::Path {}, rectangle(0, 0, 1.5, 2.25), open, testing::circle(0, 0, 0.1) }) {
        EXPECT_EQ(
            decodedPath(archive::archivedData(archive::ArchiveObject::codable(std::make_shared<PathSerializer>(path)))),
            path);
    }
}

struct MalformedPath {
    const char* name;
    QByteArray types;
    QByteArray points;
    std::optional<model::Path> expected;
};

TEST_F(ElementArchive, MalformedPathData)
{
    const MalformedPath cases[] = {
        { "code above 3", QByteArray("\x04", 1), floats({ 1, 2 }), std::nullopt },
        { "negative code", QByteArray("\xff", 1), floats({ 1, 2, 3, 4, 5, 6 }), std::nullopt },
        { "floats run out before the point", QByteArray("\x00\x00", 2), floats({ 1, 2, 3 }), std::nullopt },
        { "floats run out in a handle", QByteArray("\x03", 1), floats({ 1, 2, 3, 4 }), std::nullopt },
        { "trailing partial float", QByteArray("\x00", 1), floats({ 1, 2 }) + QByteArray("\x01\x02\x03", 3),
            testing::polygon({ { 1, 2 } }, false) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray data = handMade(PathSerializer::className, [&](archive::KeyedEncoder& encoder) {
            encoder.encodeObject(u"types", archive::ArchiveObject::data(c.types));
            encoder.encodeObject(u"points", archive::ArchiveObject::data(c.points));
        });
        EXPECT_EQ(decodedPath(data), c.expected);
    }
    const QByteArray missingTypes = handMade(PathSerializer::className, [](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"points", archive::ArchiveObject::data(floats({ 1, 2 })));
    });
    EXPECT_FALSE(decodedPath(missingTypes));
    const QByteArray textTypes = handMade(PathSerializer::className, [](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"types", archive::ArchiveObject::string(QStringLiteral("\x01")));
        encoder.encodeObject(u"points", archive::ArchiveObject::data(floats({ 1, 2 })));
    });
    EXPECT_THROW(decodedPath(textTypes), archive::ArchiveException);
}

TEST_F(ElementArchive, ShapeTypesAndRoundTrips)
{
    const model::Shape plain = testing::shapeOf({ rectangle(0, 0, 10, 10), rectangle(2, 2, 2, 2, false) });
    const auto plainBack
        = decodedShape(archive::archivedData(archive::ArchiveObject::codable(shapeArchiveObject(plain))));
    ASSERT_TRUE(plainBack);
    EXPECT_EQ(plainBack->shape(), plain);
    EXPECT_FALSE(attachedInfo(plainBack->shape()));

    const model::Shape crossed = makeShape({ testing::polygon({ { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } }) },
        model::Color::clear(), model::ShapeType::selfintersecting);
    const auto crossedBack
        = decodedShape(archive::archivedData(archive::ArchiveObject::codable(shapeArchiveObject(crossed))));
    ASSERT_TRUE(crossedBack);
    EXPECT_EQ(crossedBack->shape(), crossed);
    const auto info = attachedInfo(crossedBack->shape());
    ASSERT_TRUE(info);
    EXPECT_EQ(type(crossedBack->shape()), model::ShapeType::selfintersecting);
}

TEST_F(ElementArchive, ShapeWritesItsAnalysedType)
{
    const model::Shape crossed = makeShape({ testing::polygon({ { 0, 0 }, { 10, 10 }, { 10, 0 }, { 0, 10 } }) },
        testing::red(), model::ShapeType::unknown);
    std::optional<std::int64_t> written;
    const QByteArray data = archive::archivedData(archive::ArchiveObject::codable(shapeArchiveObject(crossed)));
    // Reading "type" back through a hand-made reader of the same entries.
    archive::ClassRegistry registry;
    registry.registerClass(ShapeSerializer::className, [&written](archive::KeyedDecoder& decoder) {
        written = decoder.decodeInt(u"type");
        return std::shared_ptr<const archive::Codable>();
    });
    archive::UnarchiveOptions options;
    options.registry = &registry;
    archive::unarchivedObject(data, { ShapeSerializer::className }, options);
    EXPECT_EQ(written, 2);
}

TEST_F(ElementArchive, MalformedShapes)
{
    const auto pathsOnly = handMade(ShapeSerializer::className, [](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"paths",
            archive::ArchiveObject::array(
                { archive::ArchiveObject::codable(std::make_shared<PathSerializer>(rectangle(0, 0, 1, 1))) }));
        encoder.encodeInt(u"type", 1);
    });
    EXPECT_FALSE(decodedShape(pathsOnly));

    const auto noType = handMade(ShapeSerializer::className, [](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"paths",
            archive::ArchiveObject::array(
                { archive::ArchiveObject::codable(std::make_shared<PathSerializer>(rectangle(0, 0, 1, 1))) }));
        encoder.encodeCodable(u"color", std::make_shared<model::ColorSerializer>(testing::red()));
    });
    const auto decoded = decodedShape(noType);
    ASSERT_TRUE(decoded);
    ASSERT_TRUE(attachedInfo(decoded->shape()));
    EXPECT_EQ(type(decoded->shape()), model::ShapeType::normal); // analysed again, not trusted

    const auto wrongPaths = handMade(ShapeSerializer::className, [](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"paths", archive::ArchiveObject::array({ archive::ArchiveObject::string("x") }));
        encoder.encodeCodable(u"color", std::make_shared<model::ColorSerializer>(testing::red()));
    });
    EXPECT_THROW(decodedShape(wrongPaths), archive::ArchiveException);
}

TEST_F(ElementArchive, SymbolsNestAndRoundTrip)
{
    model::Symbol inner;
    inner.elements = { testing::shapeOf({ rectangle(5, 5, 1, 1) }) };
    model::Symbol outer;
    outer.elements = { testing::shapeOf({ rectangle(0, 0, 1, 1) }), inner };
    const std::vector<model::DrawingElementWrapper> elements { outer, model::Symbol {},
        testing::shapeOf({ rectangle(0, 0, 3, 3) }) };
    const auto back
        = DrawingElementSerializer::unarchivedElements(DrawingElementSerializer::archivedElements(elements));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, elements);
    ASSERT_TRUE((*back)[0].symbol());
    EXPECT_TRUE((*back)[0].symbol()->elements[1].symbol());
    EXPECT_TRUE((*back)[1].symbol()->elements.empty());

    const auto foreign = handMade(SymbolSerializer::className, [](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"elements",
            archive::ArchiveObject::array(
                { archive::ArchiveObject::codable(std::make_shared<PathSerializer>(rectangle(0, 0, 1, 1))) }));
    });
    EXPECT_THROW(archive::unarchivedObject(foreign, { SymbolSerializer::className }), archive::ArchiveException);
    const auto noElements = handMade(SymbolSerializer::className, [](archive::KeyedEncoder&) {});
    EXPECT_TRUE(archive::unarchivedObject(noElements, { SymbolSerializer::className }).isNil());
}

TEST_F(ElementArchive, EarlierClassNamesStillDecode)
{
    const auto legacy = handMade(ShapeSerializer::legacyClassName, [](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"paths",
            archive::ArchiveObject::array({ archive::ArchiveObject::codable(
                std::make_shared<HandMadeObject>(PathSerializer::legacyClassName, [](archive::KeyedEncoder& path) {
                    const auto [types, points] = PathSerializer::encodedNodes(rectangle(0, 0, 1, 1));
                    path.encodeObject(u"types", archive::ArchiveObject::data(types));
                    path.encodeObject(u"points", archive::ArchiveObject::data(points));
                    path.encodeBool(u"isClosed", true);
                })) }));
        encoder.encodeCodable(u"color", std::make_shared<model::ColorSerializer>(testing::red()));
        encoder.encodeInt(u"type", 1);
    });
    const auto decoded = decodedShape(legacy);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->shape(), testing::shapeOf({ rectangle(0, 0, 1, 1) }));
}

} // namespace
} // namespace graphics
