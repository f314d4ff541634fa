#include <Model/Drawing.hpp>
#include <Model/DrawingElementWrapper.hpp>

#include <platform/hashing/Hasher.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::hashing::hashOf;

const QUuid drawingId = QUuid::fromString(QStringLiteral("{6f1d2a3b-0c4e-4f5a-9b6c-7d8e9fa0b1c2}"));

std::vector<DrawingElementWrapper> oneShape(const QColor& color)
{
    return { DrawingElementWrapper(Shape { { Path { { { { 0, 0 }, {}, {} } }, false } }, Color::solid(color), {} }) };
}

TEST(Drawing, ElementsTakeNoPart)
{
    const Drawing red(drawingId, { 0, 0, 10, 20 }, oneShape(Qt::red), 3);
    const Drawing blue(drawingId, { 0, 0, 10, 20 }, oneShape(Qt::blue), 3);
    const Drawing unloaded(drawingId, { 0, 0, 10, 20 }, std::nullopt, 3);
    EXPECT_EQ(red, blue);
    EXPECT_EQ(red, unloaded);
    EXPECT_EQ(hashOf(red), hashOf(blue));
    EXPECT_EQ(hashOf(red), hashOf(unloaded));
}

TEST(Drawing, IdentityVersionAndBoundsTakePart)
{
    const Drawing base(drawingId, { 0, 0, 10, 20 }, std::nullopt, 3);
    const std::vector<std::pair<const char*, Drawing>> others {
        { "version", Drawing(drawingId, { 0, 0, 10, 20 }, std::nullopt, 4) },
        { "bounds", Drawing(drawingId, { 0, 0, 10, 21 }, std::nullopt, 3) },
        { "id", Drawing(QUuid::createUuid(), { 0, 0, 10, 20 }, std::nullopt, 3) },
    };
    for (const auto& [name, other] : others) {
        EXPECT_NE(base, other) << name;
        EXPECT_NE(hashOf(base), hashOf(other)) << name;
    }
    // Bounds compare exactly, negative zero as zero.
    const Drawing signedZero(drawingId, { -0.0, 0, 10, 20 }, std::nullopt, 3);
    EXPECT_EQ(base, signedZero);
    EXPECT_EQ(hashOf(base), hashOf(signedZero));
    EXPECT_NE(base, Drawing(drawingId, { 0, 0, 10, 20.000000001 }, std::nullopt, 3));
}

TEST(Drawing, CopiesShareTheStoreIdentifier)
{
    const Drawing drawing(drawingId, { 0, 0, 1, 1 }, std::nullopt, 0);
    const Drawing copy = drawing;
    drawing.persistentStoreId->setObjectIdentifier(QStringLiteral("x-store://plumo3/Drawing/p1"));
    EXPECT_EQ(copy.persistentStoreId, drawing.persistentStoreId);
    ASSERT_NE(copy.persistentStoreId->objectIdentifier<QString>(), nullptr);

    const Drawing fresh(drawingId, { 0, 0, 1, 1 }, std::nullopt, 0);
    EXPECT_NE(fresh.persistentStoreId, drawing.persistentStoreId);
    EXPECT_TRUE(fresh.persistentStoreId->isEmpty());
    EXPECT_EQ(fresh, drawing);
}

} // namespace
} // namespace model
