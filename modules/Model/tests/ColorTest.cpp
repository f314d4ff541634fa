#include <Model/Color.hpp>
#include <Model/ColorEquality.hpp>

#include <Common/ColorConversions.hpp>

#include <platform/hashing/Hasher.hpp>

#include <gtest/gtest.h>

namespace model {
namespace {

using platform::hashing::hashOf;

GradientColor redToBlue(QPointF point0 = { 0, 0 }, QPointF point1 = { 10, 0 })
{
    return { { { QColor::fromRgbF(1, 0, 0, 1), 0 }, { QColor::fromRgbF(0, 0, 1, 1), 1 } }, point0, point1 };
}

TEST(Color, EqualityByCase)
{
    const Color red = Color::solid(QColor::fromRgbF(1, 0, 0, 1));
    const Color gradient = Color::gradient(redToBlue());
    const Color clear = Color::clear();
    struct Case {
        const char* name;
        Color a;
        Color b;
        bool equal;
    };
    const std::vector<Case> cases {
        { "clear and clear", clear, Color::clear(), true },
        { "clear and solid clear colour", clear, Color::solid(clearColorObject()), false },
        { "clear and gradient", clear, gradient, false },
        { "solid and gradient", red, gradient, false },
        { "equal solids", red, Color::solid(QColor(255, 0, 0)), true },
        { "different solids", red, Color::solid(QColor(254, 0, 0)), false },
        { "equal gradients", gradient, Color::gradient(redToBlue()), true },
        { "gradients with other end point", gradient, Color::gradient(redToBlue({ 0, 0 }, { 10, 1 })), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
        if (c.equal) {
            EXPECT_EQ(hashOf(c.a), hashOf(c.b)) << c.name;
        }
    }
}

TEST(Color, ClearHashesLikeTheSolidClearColour)
{
    EXPECT_EQ(hashOf(Color::clear()), hashOf(Color::solid(clearColorObject())));
    EXPECT_NE(hashOf(Color::clear()), hashOf(Color::solid(QColor(Qt::black))));
}

TEST(Color, GradientEndPointsWithSignedZerosAreEqual)
{
    const Color a = Color::gradient(redToBlue({ 0.0, -0.0 }, { -0.0, 10 }));
    const Color b = Color::gradient(redToBlue({ 0.0, 0.0 }, { 0.0, 10 }));
    EXPECT_EQ(a, b);
    EXPECT_EQ(hashOf(a), hashOf(b));
}

TEST(Color, PayloadAccessors)
{
    EXPECT_EQ(Color::solid(QColor(Qt::red)).solidColor(), QColor(Qt::red));
    EXPECT_EQ(Color::solid(QColor(Qt::red)).gradientColor(), std::nullopt);
    EXPECT_EQ(Color::gradient(redToBlue()).gradientColor(), redToBlue());
    EXPECT_EQ(Color::gradient(redToBlue()).solidColor(), std::nullopt);
    EXPECT_EQ(Color::clear().solidColor(), std::nullopt);
    EXPECT_TRUE(Color::clear().isClear());
}

TEST(Color, ComponentsAtAPoint)
{
    const QColor translucent = QColor::fromRgbF(1, 0.5f, 0, 0.25f);
    EXPECT_EQ(Color::solid(translucent).rgba({ 99, -3 }), common::rgba(translucent));
    EXPECT_EQ(Color::clear().rgba({ 1, 1 }), (common::RGBA { 0, 0, 0, 0 }));
    EXPECT_EQ(Color::gradient(redToBlue()).rgba({ 10, 0 }), (common::RGBA { 0, 0, 1, 1 }));
}

TEST(ColorEquality, ComparesStoredComponentsExactly)
{
    // Qt compares extended colours fuzzily; the model compares them exactly, as its hashing does.
    const QColor extended = QColor::fromRgbF(1.5f, 0, 0, 1);
    const QColor nearby = QColor::fromRgbF(1.5f + 0.001f, 0, 0, 1);
    EXPECT_TRUE(colorsEqual(extended, QColor::fromRgbF(1.5f, 0, 0, 1)));
    EXPECT_FALSE(colorsEqual(extended, nearby));
    // The same colour held in another colour model is another colour object.
    EXPECT_FALSE(colorsEqual(QColor(Qt::red), QColor(Qt::red).toHsv()));
    EXPECT_TRUE(colorsEqual(QColor(Qt::red).toHsv(), QColor(Qt::red).toHsv()));
    EXPECT_TRUE(colorsEqual(QColor(), QColor()));
    EXPECT_TRUE(colorsEqual(std::optional<QColor>(), std::optional<QColor>()));
    EXPECT_FALSE(colorsEqual(std::optional<QColor>(), std::optional(QColor(Qt::red))));

    const auto hashColorOf = [](const QColor& color) {
        platform::hashing::Hasher hasher;
        hashColor(hasher, color);
        return hasher.finalize();
    };
    EXPECT_EQ(hashColorOf(QColor(255, 0, 0)), hashColorOf(QColor::fromRgbF(1, 0, 0, 1)));
    EXPECT_NE(hashColorOf(QColor(Qt::red)), hashColorOf(QColor(Qt::red).toHsv()));
}

} // namespace
} // namespace model
