#include <Text/TextRenderable.hpp>

#include <gtest/gtest.h>

namespace {

using text::TextRenderable;

model::FontAtlas atlas(double fontSize)
{
    model::FontAtlas value;
    value.glyphDescriptorMap[7] = { QPointF(0, 0), QPointF(0.5, 0.5) };
    value.fontSize = fontSize;
    value.textureWidth = 256;
    value.textureHeight = 256;
    return value;
}

TextRenderable renderable(std::optional<QColor> fill)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(40);
    return TextRenderable(QStringLiteral("Hi"), atlas(40), font, fill, QColor(Qt::black), model::TextAlignment::center);
}

TEST(TextRenderableTest, AbsentAndPresentFillDiffer)
{
    const TextRenderable clear = renderable(std::nullopt);
    const TextRenderable black = renderable(QColor(Qt::black));
    const TextRenderable transparent = renderable(QColor(0, 0, 0, 0));
    EXPECT_NE(clear, black);
    EXPECT_NE(clear, transparent);
    EXPECT_NE(platform::hashing::hashOf(clear), platform::hashing::hashOf(black));
    EXPECT_NE(platform::hashing::hashOf(clear), platform::hashing::hashOf(transparent));
}

TEST(TextRenderableTest, DistinctEqualObjectsAreEqualAndHashAlike)
{
    // Separately made fonts and colours, equal as objects.
    const TextRenderable a = renderable(QColor(10, 20, 30));
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(40);
    const TextRenderable b(QStringLiteral("Hi"), atlas(40), font, QColor::fromRgb(10, 20, 30), QColor(0, 0, 0),
        model::TextAlignment::center);
    EXPECT_EQ(a, b);
    EXPECT_EQ(platform::hashing::hashOf(a), platform::hashing::hashOf(b));

    struct Case {
        const char* field;
        TextRenderable other;
    };
    const Case differing[] = {
        { "text", TextRenderable(QStringLiteral("Ho"), atlas(40), font, QColor(10, 20, 30), Qt::black,
                      model::TextAlignment::center) },
        { "atlas", TextRenderable(QStringLiteral("Hi"), atlas(41), font, QColor(10, 20, 30), Qt::black,
                       model::TextAlignment::center) },
        { "descriptor", TextRenderable(QStringLiteral("Hi"), atlas(40), QFont(QStringLiteral("DejaVu Serif")),
                            QColor(10, 20, 30), Qt::black, model::TextAlignment::center) },
        { "text colour", TextRenderable(QStringLiteral("Hi"), atlas(40), font, QColor(10, 20, 30), Qt::white,
                             model::TextAlignment::center) },
        { "alignment", TextRenderable(QStringLiteral("Hi"), atlas(40), font, QColor(10, 20, 30), Qt::black,
                           model::TextAlignment::justified) },
    };
    for (const Case& c : differing) {
        EXPECT_NE(a, c.other) << c.field;
        EXPECT_NE(platform::hashing::hashOf(a), platform::hashing::hashOf(c.other)) << c.field;
    }
}

} // namespace
