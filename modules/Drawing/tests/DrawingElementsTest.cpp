// Element access, drawing and loading, and the earlier archive class names.
#include "DrawingFixtures.hpp"

#include <Drawing/DrawingElements.hpp>
#include <Drawing/LegacyArchiveClassNames.hpp>

#include <Graphics/PathSerializer.hpp>
#include <Graphics/ShapeSerializer.hpp>
#include <Graphics/SymbolSerializer.hpp>
#include <Model/ColorSerializer.hpp>

#include <platform/archive/ClassRegistry.hpp>
#include <platform/archive/KeyedArchiver.hpp>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace drawing;
using namespace drawing_test;
namespace archive = platform::archive;

TEST(DrawingElementsTest, ShapesFlattenGroupsInDrawingOrder)
{
    const auto a = square(0, 0, 1);
    const auto b = square(1, 0, 1);
    const auto c = square(2, 0, 1);
    const auto d = square(3, 0, 1);
    model::Symbol inner { { c } };
    model::Symbol outer { { b, inner } };
    const auto frame = drawingOf(std::vector<model::DrawingElementWrapper> { a, outer, d });
    EXPECT_EQ(shapes(frame), (std::vector<model::Shape> { a, b, c, d }));
    EXPECT_EQ(drawingElements(frame).size(), 3U);
    EXPECT_TRUE(drawingElements(drawingOf(std::nullopt)).empty());
    EXPECT_TRUE(shapes(drawingOf(std::nullopt)).empty());
}

TEST(DrawingElementsTest, DrawingConcatenatesTheTransformAndPaintsLaterElementsOnTop)
{
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(1, 0);
    drawDrawingElements(painter, QTransform::fromScale(2, 2), {});
    // The transform stays concatenated, even for no elements.
    EXPECT_EQ(painter.transform(), QTransform::fromScale(2, 2) * QTransform::fromTranslate(1, 0));

    painter.resetTransform();
    const auto frame = drawingOf(std::vector<model::DrawingElementWrapper> { square(0, 0, 10, Qt::red),
        square(5, 0, 10, Qt::blue), square(12, 0, 5, Qt::green) });
    const auto elements = drawingElements(frame);
    drawDrawingElementSlice(painter, QTransform(), std::span(elements).first(2));
    painter.end();
    EXPECT_EQ(image.pixel(2, 5), QColor(Qt::red).rgba());
    EXPECT_EQ(image.pixel(7, 5), QColor(Qt::blue).rgba());
    EXPECT_EQ(image.pixel(13, 5), QColor(Qt::blue).rgba());
    // Outside the slice: not drawn.
    EXPECT_EQ(qAlpha(image.pixel(16, 5)), 0);
}

TEST(DrawingElementsTest, LoadingElements)
{
    const std::vector<model::DrawingElementWrapper> stored { square(0, 0, 4) };
    core_data_model::DrawingGraphicsData withoutShapes;
    core_data_model::DrawingGraphicsData damaged;
    damaged.shapesData = QByteArray("not an archive");
    struct Case {
        const char* name;
        std::optional<std::vector<model::DrawingElementWrapper>> carried;
        std::optional<core_data_model::DrawingGraphicsData> store; // none: the store throws
        int reads;
        std::optional<std::vector<model::DrawingElementWrapper>> loaded;
    };
    const std::vector<Case> cases {
        { "present empty list: the store is not asked", std::vector<model::DrawingElementWrapper> {},
            storedElements(stored), 0, std::vector<model::DrawingElementWrapper> {} },
        { "stored elements", std::nullopt, storedElements(stored), 1, stored },
        { "no shape data loads empty", std::nullopt, withoutShapes, 1, std::vector<model::DrawingElementWrapper> {} },
        // Neither failure may pass for an empty drawing, which the next edit would save over the stored one.
        { "store error: not loaded", std::nullopt, std::nullopt, 1, std::nullopt },
        { "undecodable data: not loaded", std::nullopt, damaged, 1, std::nullopt },
    };
    for (const auto& c : cases) {
        FakeGraphicsSource store { c.store };
        auto frame = drawingOf(c.carried, 7);
        frame.bounds = QRectF(1, 2, 3, 4);
        const auto loaded = loadingElements(frame, store.source());
        EXPECT_EQ(store.reads, c.reads) << c.name;
        EXPECT_EQ(loaded.elements, c.loaded) << c.name;
        EXPECT_EQ(loaded, frame) << c.name; // same id, version and bounds
    }
}

TEST(DrawingElementsTest, UnarchivedElementsGiveNothingOnAnyFailure)
{
    EXPECT_FALSE(unarchivedElements({}));
    core_data_model::DrawingGraphicsData damaged;
    damaged.shapesData = QByteArray("\0\1\2", 3);
    EXPECT_FALSE(unarchivedElements(damaged));

    core_data_model::DrawingGraphicsData foreign;
    foreign.shapesData = archive::archivedData(archive::ArchiveObject::array(
        { archive::ArchiveObject::codable(std::make_shared<graphics::PathSerializer>(graphics::testing::rectangle(0, 0, 1, 1))) }));
    EXPECT_FALSE(unarchivedElements(foreign));

    core_data_model::DrawingGraphicsData notAList;
    notAList.shapesData = archive::archivedData(archive::ArchiveObject::string(QStringLiteral("x")));
    EXPECT_FALSE(unarchivedElements(notAList));

    const std::vector<model::DrawingElementWrapper> elements { square(0, 0, 1), model::Symbol { { square(2, 2, 1) } } };
    EXPECT_EQ(unarchivedElements(storedElements(elements)), elements);
}

// Archives an object's entries under another class name.
class Renamed : public archive::Codable {
public:
    Renamed(std::string_view name, std::function<void(archive::KeyedEncoder&)> write)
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

std::shared_ptr<const archive::Codable> renamed(std::string_view name, std::shared_ptr<const archive::Codable> object)
{
    return std::make_shared<Renamed>(name, [object](archive::KeyedEncoder& encoder) { object->encode(encoder); });
}

TEST(LegacyArchiveClassNamesTest, EarlierNamesDecodeAsTheCurrentClasses)
{
    const auto shape = square(0, 0, 3, Qt::blue);
    // A group recorded under its earlier name, holding a shape whose colour is recorded under its earlier name.
    const auto legacyShape = std::make_shared<Renamed>(
        graphics::ShapeSerializer::legacyClassName, [&shape](archive::KeyedEncoder& encoder) {
            archive::ObjectArray paths;
            for (const auto& path : shape.paths) {
                paths.push_back(archive::ArchiveObject::codable(
                    renamed(graphics::PathSerializer::legacyClassName, std::make_shared<graphics::PathSerializer>(path))));
            }
            encoder.encodeObject(u"paths", archive::ArchiveObject::array(std::move(paths)));
            encoder.encodeCodable(u"color",
                renamed(model::ColorSerializer::legacyClassName, std::make_shared<model::ColorSerializer>(shape.color)));
            encoder.encodeInt(u"type", 0);
        });
    const auto legacyGroup = std::make_shared<Renamed>(
        graphics::SymbolSerializer::legacyClassName, [&legacyShape](archive::KeyedEncoder& encoder) {
            encoder.encodeObject(u"elements", archive::ArchiveObject::array({ archive::ArchiveObject::codable(legacyShape) }));
        });
    core_data_model::DrawingGraphicsData data;
    data.shapesData = archive::archivedData(archive::ArchiveObject::array(
        { archive::ArchiveObject::codable(legacyShape), archive::ArchiveObject::codable(legacyGroup) }));
    const std::vector<model::DrawingElementWrapper> expected { shape, model::Symbol { { shape } } };
    EXPECT_EQ(unarchivedElements(data), expected);
}

TEST(LegacyArchiveClassNamesTest, OnlyTheFirstRowIsLookedAt)
{
    registerDrawingArchiveClassNames();
    auto& registry = archive::ClassRegistry::shared();
    const auto shapeName = [&registry] { return registry.resolve(graphics::ShapeSerializer::legacyClassName); };

    // Mapped already: a call registers nothing, whatever the other rows say.
    registry.registerAlias(graphics::ShapeSerializer::legacyClassName, "SomethingElse");
    registerLegacyArchiveClassNames();
    EXPECT_EQ(shapeName(), "SomethingElse");

    // The first row mapped elsewhere: all four rows again.
    registry.registerAlias(graphics::PathSerializer::legacyClassName, "SomethingElse");
    registerLegacyArchiveClassNames();
    EXPECT_EQ(registry.resolve(graphics::PathSerializer::legacyClassName), graphics::PathSerializer::className);
    EXPECT_EQ(shapeName(), graphics::ShapeSerializer::className);
    EXPECT_EQ(registry.resolve(graphics::SymbolSerializer::legacyClassName), graphics::SymbolSerializer::className);
    EXPECT_EQ(registry.resolve(model::ColorSerializer::legacyClassName), model::ColorSerializer::className);
}

} // namespace
