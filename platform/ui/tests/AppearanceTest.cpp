#include <platform/ui/Appearance.hpp>
#include <platform/ui/Button.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/StandardColors.hpp>
#include <platform/ui/Switch.hpp>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPalette>
#include <QTemporaryDir>

namespace {

using platform::ui::namedColor;
using platform::ui::namedImage;

void writeFile(const QString& path, const QByteArray& contents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
}

// Points the asset prefixes at a fresh folder for one test and puts the old search paths back after it.
class NamedAssetsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        savedColors = QDir::searchPaths("colors");
        savedImages = QDir::searchPaths("images");
        QDir::setSearchPaths("colors", { folder.filePath("colors") });
        QDir::setSearchPaths("images", { folder.filePath("images") });
        QDir(folder.path()).mkpath("colors");
        QDir(folder.path()).mkpath("images");
    }

    void TearDown() override
    {
        QDir::setSearchPaths("colors", savedColors);
        QDir::setSearchPaths("images", savedImages);
    }

    QTemporaryDir folder;
    QStringList savedColors;
    QStringList savedImages;
};

TEST_F(NamedAssetsTest, ColorsAreReadFromTheirFiles)
{
    writeFile(folder.filePath("colors/standardButton"), "#1f7ff5\n");
    writeFile(folder.filePath("colors/translucent"), "#801f7ff5");
    writeFile(folder.filePath("colors/broken"), "not a colour");
    writeFile(folder.filePath("colors/huge"), QByteArray(4096, 'a'));

    EXPECT_EQ(namedColor("standardButton"), QColor(0x1f, 0x7f, 0xf5));
    EXPECT_EQ(namedColor("translucent"), QColor(0x1f, 0x7f, 0xf5, 0x80));
    for (const char* absent : { "broken", "huge", "missing", "", "..", "../colors/standardButton" }) {
        EXPECT_EQ(namedColor(absent), std::nullopt) << absent;
    }
}

TEST_F(NamedAssetsTest, ImagesAreFoundWithOrWithoutTheirSuffix)
{
    QImage square(4, 4, QImage::Format_ARGB32);
    square.fill(Qt::red);
    ASSERT_TRUE(square.save(folder.filePath("images/square.png")));
    writeFile(folder.filePath("images/circle.svg"),
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><circle cx="3" cy="3" r="3"/></svg>)");
    writeFile(folder.filePath("images/garbage.png"), "not an image");

    EXPECT_EQ(namedImage("square").size(), QSize(4, 4));
    EXPECT_EQ(namedImage("square.png").size(), QSize(4, 4));
    EXPECT_EQ(namedImage("circle").size(), QSize(8, 6));
    EXPECT_TRUE(namedImage("garbage").isNull());
    EXPECT_TRUE(namedImage("missing").isNull());
    EXPECT_TRUE(namedImage("../images/square").isNull());
}

TEST(Appearance, TintedImageKeepsTheShapeAndTakesTheColour)
{
    QImage image(2, 1, QImage::Format_ARGB32);
    image.setPixelColor(0, 0, QColor(255, 0, 0, 255));
    image.setPixelColor(1, 0, QColor(0, 0, 0, 0));
    const QImage tinted = platform::ui::tintedImage(image, QColor(0, 0, 255)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_EQ(tinted.pixelColor(0, 0), QColor(0, 0, 255, 255));
    EXPECT_EQ(tinted.pixelColor(1, 0).alpha(), 0);
}

TEST(Appearance, ButtonShowsItsImageTintedAndItsTitleColour)
{
    platform::ui::Button button;
    QImage image(6, 6, QImage::Format_ARGB32);
    image.fill(Qt::black);
    button.setImage(image);
    EXPECT_FALSE(button.icon().isNull());
    EXPECT_EQ(button.iconSize(), QSize(6, 6));
    button.setTintColor(Qt::green);
    const QImage shown = button.icon().pixmap(QSize(6, 6)).toImage();
    EXPECT_EQ(shown.pixelColor(3, 3), QColor(Qt::green));

    button.setTitleColor(Qt::magenta);
    EXPECT_EQ(button.titleColor(), QColor(Qt::magenta));
    EXPECT_EQ(button.palette().color(QPalette::Inactive, QPalette::ButtonText), QColor(Qt::magenta));

    button.setImage(QImage());
    EXPECT_TRUE(button.icon().isNull());
}

TEST(Appearance, SystemFontHasTheSizeInPixels)
{
    EXPECT_EQ(platform::ui::systemFont(15).pixelSize(), 15);
    EXPECT_EQ(platform::ui::systemFont(14.4).pixelSize(), 14);
    EXPECT_EQ(platform::ui::systemFont(0).pixelSize(), 1);
}

TEST(Appearance, SwitchPaintsTheOnColourOnlyWhileOn)
{
    platform::ui::Switch toggle;
    toggle.resize(toggle.sizeHint());
    EXPECT_EQ(toggle.onColor(), platform::ui::defaultTintColor());
    toggle.setOnColor(Qt::red);

    const auto trackColorNearEdge = [&toggle] {
        const QImage image = toggle.grab().toImage();
        return image.pixelColor(image.width() / 2, 3);
    };
    EXPECT_NE(trackColorNearEdge(), QColor(Qt::red));
    toggle.setChecked(true);
    EXPECT_EQ(trackColorNearEdge(), QColor(Qt::red));
}

} // namespace

namespace {

TEST_F(NamedAssetsTest, AColourMayDifferBetweenTheLightAndTheDarkAppearance)
{
    using platform::ui::Appearance;
    writeFile(folder.filePath("colors/standardLabel"), "#101010 #f0f0f0\n");
    writeFile(folder.filePath("colors/accent"), "#1f7ff5");
    writeFile(folder.filePath("colors/three"), "#000000 #111111 #222222");
    writeFile(folder.filePath("colors/halfBroken"), "#000000 nonsense");

    EXPECT_EQ(platform::ui::namedColor("standardLabel", Appearance::light), QColor(0x10, 0x10, 0x10));
    EXPECT_EQ(platform::ui::namedColor("standardLabel", Appearance::dark), QColor(0xf0, 0xf0, 0xf0));
    EXPECT_EQ(platform::ui::namedColor("accent", Appearance::dark), QColor(0x1f, 0x7f, 0xf5));
    EXPECT_EQ(platform::ui::namedColor("three", Appearance::light), std::nullopt);
    EXPECT_EQ(platform::ui::namedColor("halfBroken", Appearance::light), std::nullopt);
}

TEST(Appearance, FollowsThePalettesWindowColour)
{
    QPalette light;
    light.setColor(QPalette::Window, QColor(236, 236, 236));
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(30, 30, 30));
    EXPECT_EQ(platform::ui::appearanceOf(light), platform::ui::Appearance::light);
    EXPECT_EQ(platform::ui::appearanceOf(dark), platform::ui::Appearance::dark);
}

} // namespace
