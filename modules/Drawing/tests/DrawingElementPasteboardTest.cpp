// Copy and paste of drawing elements through their pasteboard: order, nesting, keeping the older content, and
// refusing foreign, damaged and non-finite data.
#include "DocumentFixtures.hpp"

#include <Drawing/DrawingElementPasteboard.hpp>

#include <Graphics/PathSerializer.hpp>
#include <Graphics/ShapeSerializer.hpp>

#include <Model/ColorSerializer.hpp>

#include <platform/archive/KeyedArchiver.hpp>
#include <platform/ui/NamedPasteboard.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace drawing;
using namespace drawing_test;
namespace archive = platform::archive;

const QString name = QString::fromLatin1(drawingSelectToolPasteboardName);
const QString type = QString::fromLatin1(drawingElementsPasteboardType);

class DrawingElementPasteboard : public ::testing::Test {
protected:
    void SetUp() override { platform::ui::removeNamedPasteboard(name); }
    void TearDown() override { platform::ui::removeNamedPasteboard(name); }

    static void put(const QByteArray& data) { platform::ui::namedPasteboard(name, true)->setData(type, data); }
};

// An archive object written by hand under a class name, for data no writer of ours makes.
class HandMadeObject : public archive::Codable {
public:
    HandMadeObject(std::string_view className, std::function<void(archive::KeyedEncoder&)> write)
        : className_(className)
        , write_(std::move(write))
    {
    }
    std::string_view archiveClassName() const override { return className_; }
    void encode(archive::KeyedEncoder& encoder) const override { write_(encoder); }

private:
    std::string_view className_;
    std::function<void(archive::KeyedEncoder&)> write_;
};

// A list of one shape whose single path has the given node bytes.
QByteArray shapeListWithPathBytes(QByteArray types, QByteArray points)
{
    auto path = std::make_shared<HandMadeObject>(graphics::PathSerializer::className, [=](archive::KeyedEncoder& e) {
        e.encodeObject(u"types", archive::ArchiveObject::data(types));
        e.encodeObject(u"points", archive::ArchiveObject::data(points));
        e.encodeBool(u"isClosed", true);
    });
    auto shape = std::make_shared<HandMadeObject>(graphics::ShapeSerializer::className, [=](archive::KeyedEncoder& e) {
        e.encodeObject(u"paths", archive::ArchiveObject::array({ archive::ArchiveObject::codable(path) }));
        e.encodeCodable(u"color", std::make_shared<model::ColorSerializer>(model::Color::solid(Qt::red)));
        e.encodeInt(u"type", 0);
    });
    return archive::archivedData(archive::ArchiveObject::array({ archive::ArchiveObject::codable(shape) }));
}

QByteArray floats(std::initializer_list<float> values)
{
    QByteArray bytes;
    for (const float value : values) {
        bytes.append(reinterpret_cast<const char*>(&value), sizeof value);
    }
    return bytes;
}

model::Symbol groupOf(Wrappers elements)
{
    model::Symbol symbol;
    symbol.elements = std::move(elements);
    return symbol;
}

TEST_F(DrawingElementPasteboard, CopiesTheSelectionInIndexOrderAndPasteAppendsAndSelectsIt)
{
    const Wrappers three { square(0, 0, 10, Qt::red), square(20, 0, 10, Qt::green), square(40, 0, 10, Qt::blue) };
    ASSERT_TRUE(copySelectedElementsToPasteboard(documentWith(three, std::set<std::int64_t> { 2, 0 })));
    EXPECT_TRUE(hasDrawingElementsOnPasteboard());
    const auto read = readDrawingElementsFromPasteboard();
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, (Wrappers { three[0], three[2] }));

    const auto pasted = addingElementsToSelectedDrawing(documentWith(three), *read);
    EXPECT_EQ(pasted.selectedElementIndexSet, (std::set<std::int64_t> { 3, 4 }));
    EXPECT_EQ(elementsOf(drawingAt(pasted)), (Wrappers { three[0], three[1], three[2], three[0], three[2] }));
}

TEST_F(DrawingElementPasteboard, GroupsKeepTheirNestingAndPasteIntoAnotherSequenceAtTheSamePlace)
{
    const model::DrawingElementWrapper nested
        = groupOf({ square(1, 1, 2), groupOf({ rect(5, 5, 3, 4, Qt::yellow), groupOf({}) }) });
    ASSERT_TRUE(
        copySelectedElementsToPasteboard(documentWith({ square(0, 0, 1), nested }, std::set<std::int64_t> { 1 })));

    const auto other = documentOf({ drawingOf(Wrappers {}), drawingOf(Wrappers { square(9, 9, 9) }) }, 1);
    const auto read = readDrawingElementsFromPasteboard();
    ASSERT_TRUE(read);
    const auto pasted = addingElementsToSelectedDrawing(other, *read);
    EXPECT_EQ(elementsOf(drawingAt(pasted, 1)), (Wrappers { square(9, 9, 9), nested }));
    EXPECT_EQ(pasted.selectedElementIndexSet, (std::set<std::int64_t> { 1 }));
}

TEST_F(DrawingElementPasteboard, NothingToCopyLeavesTheEarlierContent)
{
    const Wrappers two { square(0, 0, 10), square(20, 0, 10, Qt::green) };
    EXPECT_FALSE(hasDrawingElementsOnPasteboard()) << "nothing before the first copy";
    EXPECT_FALSE(readDrawingElementsFromPasteboard());

    ASSERT_TRUE(copySelectedElementsToPasteboard(documentWith(two, std::set<std::int64_t> { 1 })));
    struct Case {
        const char* name;
        model::DrawingSequenceDocument document;
    };
    const Case cases[] = {
        { "empty selection", documentWith(two, std::set<std::int64_t> {}) },
        { "no selection", documentWith(two) },
        { "selection past the end", documentWith(two, std::set<std::int64_t> { 5 }) },
        { "no selected drawing", documentOf({ drawingOf(two) }, 3, std::set<std::int64_t> { 0 }) },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_FALSE(copySelectedElementsToPasteboard(test.document));
        EXPECT_EQ(readDrawingElementsFromPasteboard(), (Wrappers { two[1] }));
    }
}

TEST_F(DrawingElementPasteboard, AnEmptyListReadsAsEmptyAndForeignDamagedOrNonFiniteDataAsNothing)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    model::Shape nanPoint = square(0, 0, 1);
    nanPoint.paths[0].nodes[1].point.x = nan;
    model::Shape infiniteHandle = square(0, 0, 1);
    infiniteHandle.paths[0].nodes[0].outHandle = model::FloatPoint { 1, inf };
    const auto archived
        = [](Wrappers elements) { return graphics::DrawingElementSerializer::archivedElements(elements); };
    const QByteArray good = archived({ square(0, 0, 1) });

    struct Case {
        const char* name;
        QByteArray data;
        std::optional<Wrappers> expected;
    };
    const Case cases[] = {
        { "empty list", archived({}), Wrappers {} },
        { "good", good, Wrappers { square(0, 0, 1) } },
        { "not an archive", QByteArray("plain text"), std::nullopt },
        { "cut short", good.left(good.size() / 2), std::nullopt },
        { "root not a list", archive::archivedData(archive::ArchiveObject::string(QStringLiteral("x"))), std::nullopt },
        { "a list of strings",
            archive::archivedData(
                archive::ArchiveObject::array({ archive::ArchiveObject::string(QStringLiteral("x")) })),
            std::nullopt },
        { "non-finite point", archived({ nanPoint }), std::nullopt },
        { "non-finite handle in a group", archived({ groupOf({ square(0, 0, 1), infiniteHandle }) }), std::nullopt },
        { "unknown node byte", shapeListWithPathBytes(QByteArray("\x07", 1), floats({ 0, 0, 1, 1, 2, 2 })),
            std::nullopt },
        { "points too short", shapeListWithPathBytes(QByteArray("\x03", 1), floats({ 0, 0, 1, 1 })), std::nullopt },
        { "well-formed hand-made path", shapeListWithPathBytes(QByteArray("\x00\x00", 2), floats({ 0, 0, 1, 1 })),
            Wrappers { [] {
                model::Shape shape;
                shape.paths = { model::Path { { { { 0, 0 }, {}, {} }, { { 1, 1 }, {}, {} } }, true } };
                shape.color = model::Color::solid(Qt::red);
                return shape;
            }() } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        put(test.data);
        EXPECT_TRUE(hasDrawingElementsOnPasteboard()) << "the test does not open the data";
        EXPECT_EQ(readDrawingElementsFromPasteboard(), test.expected);
    }

    platform::ui::namedPasteboard(name, false)->setData(QStringLiteral("text/plain"), good);
    EXPECT_FALSE(hasDrawingElementsOnPasteboard()) << "data under another type";
    EXPECT_FALSE(readDrawingElementsFromPasteboard());
}

} // namespace
