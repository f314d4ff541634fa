// The animated SVG writer: its exact layout, numbers, colours, gradients, timeline and refusals.
#include "DrawingFixtures.hpp"

#include <Drawing/DrawingOperations.hpp>
#include <Drawing/SVGSerializer.hpp>

#include "XmlTextWriter.hpp"

#include <CoreDataModel/CodedAttributes.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace drawing;
using namespace drawing_test;
using Wrappers = std::vector<model::DrawingElementWrapper>;

model::Drawing frameOf(Wrappers elements)
{
    auto frame = drawingOf(elements);
    frame.bounds = bounds(elements);
    return frame;
}

model::DrawingSequence sequenceOf(std::vector<model::Drawing> frames, std::int64_t framesPerSecond = 12)
{
    return model::DrawingSequence(QUuid::createUuid(), std::move(frames), framesPerSecond, std::nullopt, {});
}

QString written(const model::DrawingSequence& sequence)
{
    FakeGraphicsSource store;
    return SVGSerializer(store.source()).serialize(sequence);
}

model::Shape gradientSquare(double x, std::vector<model::GradientColorNode> nodes = { { Qt::red, 0 }, { Qt::blue, 1 } })
{
    model::Shape shape = square(x, 0, 4);
    shape.color = model::Color::gradient(model::GradientColor { std::move(nodes), QPointF(x, 0), QPointF(x + 4, 0.5) });
    return shape;
}

TEST(SVGSerializerTest, TheWholeLayoutOfOneFrame)
{
    const QString expected = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
        "<!-- Generator: Plumo SVG Serializer, Version 1.0 (https://plumo3.app/) -->\n"
        "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">\n"
        "<svg version=\"1.1\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" x=\"0px\" y=\"0px\" viewBox=\"0 0 10 5\" "
        "xmlns=\"http://www.w3.org/2000/svg\">\n"
        "  <defs>\n"
        "    <symbol id=\"drawing-sequence\" viewBox=\"0.000 0.000 10.000 5.000\">\n"
        "      <g id=\"drawing_0\">\n"
        "        <path fill=\"#FF8000\" d=\"M0+0L10+0L10+5L0+5L0+0Z\" />\n"
        "      </g>\n"
        "    </symbol>\n"
        "  </defs>\n"
        "  <use xlink:href=\"#drawing-sequence\" x=\"0.000px\" y=\"0.000px\" width=\"10.000px\" height=\"5.000px\" "
        "overflow=\"visible\" />\n"
        "</svg>");
    EXPECT_EQ(written(sequenceOf({ frameOf({ rect(0, 0, 10, 5, QColor(255, 128, 0)) }) })).toStdString(),
        expected.toStdString());
}

TEST(SVGSerializerTest, Timeline)
{
    const auto frame = [] { return frameOf({ square(0, 0, 1) }); };
    const QString one = written(sequenceOf({ frameOf({}) }));
    EXPECT_FALSE(one.contains(QStringLiteral("<animate")));
    EXPECT_TRUE(one.contains(QStringLiteral("<g id=\"drawing_0\" />")));

    const QString two = written(sequenceOf({ frame(), frame() }));
    EXPECT_TRUE(two.contains(QStringLiteral("<animate attributeName=\"display\" begin=\"0s\" repeatCount=\"indefinite\" "
                                             "dur=\"0.166667s\" keyTimes=\"0;0.500000;1\" values=\"inline;none;none\" />")));
    EXPECT_TRUE(two.contains(QStringLiteral("keyTimes=\"0;0.500000;1\" values=\"none;inline;none\" />\n      </g>")));

    const QString three = written(sequenceOf({ frame(), frame(), frame() }));
    EXPECT_EQ(three.count(QStringLiteral("dur=\"0.250000s\"")), 3);
    EXPECT_TRUE(three.contains(QStringLiteral("keyTimes=\"0;0.333333;1\" values=\"inline;none;none\"")));
    EXPECT_TRUE(three.contains(QStringLiteral("keyTimes=\"0;0.333333;0.666667;1\" values=\"none;inline;none;none\"")));
    EXPECT_TRUE(three.contains(QStringLiteral("keyTimes=\"0;0.666667;1\" values=\"none;inline;none\"")));
    EXPECT_TRUE(written(sequenceOf(std::vector<model::Drawing>(24, frame()))).contains(QStringLiteral("dur=\"2.000000s\"")));
}

TEST(SVGSerializerTest, Gradients)
{
    model::Shape clear = square(0, 0, 1);
    clear.color = model::Color::clear();
    const QString text = written(sequenceOf({ frameOf({ gradientSquare(0), clear, gradientSquare(10, {}) }),
        frameOf({ gradientSquare(20, { { QColor::fromRgbF(0, 1, 0, 0.25), 0.5 } }) }) }));
    EXPECT_TRUE(text.contains(QStringLiteral(
        "    <linearGradient id=\"gradient_0_0\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"0\" x2=\"4\" y2=\"0.5\">\n"
        "      <stop stop-color=\"#FF0000\" offset=\"0\" />\n"
        "      <stop stop-color=\"#0000FF\" offset=\"1\" />\n"
        "    </linearGradient>\n")));
    // The clear shape writes nothing and takes no id; a gradient without nodes is an empty element.
    EXPECT_TRUE(text.contains(QStringLiteral(
        "<linearGradient id=\"gradient_0_1\" gradientUnits=\"userSpaceOnUse\" x1=\"10\" y1=\"0\" x2=\"14\" y2=\"0.5\" />")));
    // The alpha as the colour holds it (16 bits per channel), six decimals.
    const QString quarter = QString::asprintf("%f", QColor::fromRgbF(0, 1, 0, 0.25).alphaF());
    EXPECT_TRUE(text.contains(
        QStringLiteral("<stop stop-color=\"#00FF00\" stop-opacity=\"%1\" offset=\"0.5\" />").arg(quarter)))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<linearGradient id=\"gradient_1_0\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<path fill=\"url(#gradient_0_0)\" d=")));
    EXPECT_TRUE(text.contains(QStringLiteral("<path fill=\"url(#gradient_0_1)\" d=")));
    EXPECT_TRUE(text.contains(QStringLiteral("<path fill=\"url(#gradient_1_0)\" d=")));
    EXPECT_EQ(text.count(QStringLiteral("<path")), 3);
}

TEST(SVGSerializerTest, ShapesAndColours)
{
    model::Shape twoPaths = square(0, 0, 1, QColor::fromRgbF(0, 0, 1, 0.5));
    twoPaths.paths.push_back(graphics::testing::polygon({ { -3, 4 }, { 12.3456, 7 } }, false));
    model::Shape extended = square(0, 0, 1, QColor::fromRgbF(1.5, -0.5, 0.5));
    model::Shape invalid = square(0, 0, 1, QColor());
    const QString text = written(sequenceOf({ frameOf({ twoPaths, extended, invalid }) }));
    const QString half = QString::asprintf("%f", QColor::fromRgbF(0, 0, 1, 0.5).alphaF());
    EXPECT_TRUE(text.contains(
        QStringLiteral("<path fill=\"#0000FF\" fill-opacity=\"%1\" d=\"M0+0L1+0L1+1L0+1L0+0ZM-3+4L12.346+7\" />").arg(half)))
        << text.toStdString();
    // Components past the range are clamped before the hex form.
    EXPECT_TRUE(text.contains(QStringLiteral("<path fill=\"#FF0080\" d=")));
    EXPECT_TRUE(text.contains(QStringLiteral("<path fill=\"#000000\" fill-opacity=\"0.000000\" d=")));
}

TEST(SVGSerializerTest, Boxes)
{
    auto frame = frameOf({ square(0, 0, 1) });
    frame.bounds = QRectF(10.4, 20.6, 100.2, 50.1);
    const QString text = written(sequenceOf({ frame }));
    EXPECT_TRUE(text.contains(QStringLiteral("x=\"10px\" y=\"20px\" viewBox=\"10 20 101 51\"")));
    EXPECT_TRUE(text.contains(QStringLiteral("<symbol id=\"drawing-sequence\" viewBox=\"10.400 20.600 100.200 50.100\">")));
    EXPECT_TRUE(text.contains(QStringLiteral("x=\"10.400px\" y=\"20.600px\" width=\"100.200px\" height=\"50.100px\"")));

    auto negative = frame;
    negative.bounds = QRectF(-0.5, -2, 1, 1);
    EXPECT_TRUE(written(sequenceOf({ negative })).contains(QStringLiteral("x=\"-1px\" y=\"-2px\" viewBox=\"-1 -2 2 1\"")));
}

TEST(SVGSerializerTest, NothingUnwritableReachesTheFile)
{
    // No frames, or only empty ones: zero boxes.
    for (const auto& sequence : { sequenceOf({}), sequenceOf({ frameOf({}) }) }) {
        const QString text = written(sequence);
        EXPECT_TRUE(text.contains(QStringLiteral("viewBox=\"0 0 0 0\""))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("viewBox=\"0.000 0.000 0.000 0.000\"")));
        EXPECT_FALSE(text.contains(QStringLiteral("inf")) || text.contains(QStringLiteral("nan")));
    }
    const auto frame = frameOf({ square(0, 0, 1) });
    for (const std::int64_t rate : { 0, -5 }) {
        try {
            (void)written(sequenceOf({ frame, frame }, rate));
            ADD_FAILURE() << rate;
        } catch (const SVGSerializerException& error) {
            EXPECT_EQ(error.code(), SVGSerializerError::invalidFrameRate);
        }
    }
    EXPECT_NO_THROW((void)written(sequenceOf({ frame }, 0)));

    auto infinite = square(0, 0, 1);
    infinite.paths[0].nodes[2].point.x = std::numeric_limits<float>::infinity();
    auto atInfinity = frameOf({ square(0, 0, 1) });
    atInfinity.elements = Wrappers { infinite };
    try {
        (void)written(sequenceOf({ atInfinity }));
        ADD_FAILURE();
    } catch (const SVGSerializerException& error) {
        EXPECT_EQ(error.code(), SVGSerializerError::formatterError);
    }
}

TEST(SVGSerializerTest, NumberFormatters)
{
    const SVGNumberFormatter plain(false);
    const SVGNumberFormatter signedPlus(true);
    struct Case {
        double value;
        const char* plain;
        const char* withSign;
    };
    const std::vector<Case> cases {
        { 12.3456, "12.346", "+12.346" },
        { 2.0, "2", "+2" },
        { -3.25, "-3.25", "-3.25" },
        { 0, "0", "+0" },
        { -0.0001, "0", "+0" },
        { 0.5, "0.5", "+0.5" },
        { 1e20, "100000000000000000000", "+100000000000000000000" },
        { -1e-7, "0", "+0" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plain.string(c.value), QString::fromLatin1(c.plain)) << c.value;
        EXPECT_EQ(signedPlus.string(c.value), QString::fromLatin1(c.withSign)) << c.value;
    }
    for (const double bad : { std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() }) {
        EXPECT_FALSE(plain.string(bad));
        EXPECT_FALSE(signedPlus.string(bad));
    }
}

TEST(SVGSerializerTest, AttributeEscaping)
{
    EXPECT_EQ(escapedAttributeValue(QStringLiteral("a&b<c>d\"e")), QStringLiteral("a&amp;b&lt;c&gt;d&quot;e"));
    EXPECT_EQ(escapedAttributeValue(QString::fromUtf16(u"x\u0001\t\n\r\uFFFE\uFFFFy")), QStringLiteral("x\t\n\ry"));
}

} // namespace
