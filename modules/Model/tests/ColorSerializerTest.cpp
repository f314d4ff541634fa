#include <Model/ColorSerializer.hpp>

#include <platform/archive/ArchiveError.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace model {
namespace {

namespace archive = platform::archive;
using archive::ArchiveObject;

GradientColor gradient()
{
    return { { { QColor::fromRgbF(1, 0, 0, 1), 0 }, { QColor::fromRgbF(0, 0.5f, 1, 0.25f), 0.75f } }, { 1, -2 },
        { 30.5, 4 } };
}

TEST(ColorSerializer, RoundTripOfEveryCase)
{
    for (const Color& color : { Color::solid(QColor::fromRgbF(0.2f, 0.4f, 0.6f, 0.8f)), Color::gradient(gradient()),
             Color::gradient(GradientColor { {}, { 0, 0 }, { 0, 0 } }), Color::clear() }) {
        const QByteArray data = ColorSerializer::archivedData(color);
        EXPECT_EQ(ColorSerializer::unarchivedColor(data), color);
    }
}

// The archive of a clear colour, byte for byte, as stored colours hold it. Read as a property list: $version 100000,
// $archiver "NSKeyedArchiver", $top {root: UID 1}, $objects ["$null", {clear: true, $class: UID 2},
// {$classes: [com_plumo_ColorSerializer, NSObject], $classname: com_plumo_ColorSerializer}].
const char* const clearArchiveHex
    = "62706c6973743030d4010305090204060a582476657273696f6e12000186a0592461726368697665725f100f4e534b65"
      "79656441726368697665725424746f70d1070854726f6f74800158246f626a65637473a30b0c1155246e756c6cd20d0f"
      "0e1055636c656172095624636c6173738002d2121613145824636c6173736573a214155f1019636f6d5f706c756d6f5f"
      "436f6c6f7253657269616c697a6572584e534f626a6563745a24636c6173736e616d6508111a1f293b4043484a53575d"
      "62686970727780839fa800000000000001010000000000000017000000000000000000000000000000b3";

TEST(ColorSerializer, ClearArchiveHasFixedBytes)
{
    EXPECT_EQ(ColorSerializer::archivedData(Color::clear()).toHex(), QByteArray(clearArchiveHex));
    EXPECT_EQ(ColorSerializer::unarchivedColor(QByteArray::fromHex(clearArchiveHex)), Color::clear());
}

// A gradient as an earlier build archived it, under the class name "plumo3.ColorSerializer": a red stop at 0.5
// from (0, 0) to (10, 0).
const char* const legacyGradientArchive = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>$archiver</key><string>NSKeyedArchiver</string>
  <key>$version</key><integer>100000</integer>
  <key>$top</key><dict><key>root</key><dict><key>CF$UID</key><integer>1</integer></dict></dict>
  <key>$objects</key>
  <array>
    <string>$null</string>
    <dict>
      <key>$class</key><dict><key>CF$UID</key><integer>12</integer></dict>
      <key>gradient</key><dict><key>CF$UID</key><integer>2</integer></dict>
    </dict>
    <dict>
      <key>NS.keys</key><array>
        <dict><key>CF$UID</key><integer>3</integer></dict>
        <dict><key>CF$UID</key><integer>4</integer></dict>
        <dict><key>CF$UID</key><integer>5</integer></dict>
      </array>
      <key>NS.objects</key><array>
        <dict><key>CF$UID</key><integer>6</integer></dict>
        <dict><key>CF$UID</key><integer>7</integer></dict>
        <dict><key>CF$UID</key><integer>8</integer></dict>
      </array>
      <key>$class</key><dict><key>CF$UID</key><integer>13</integer></dict>
    </dict>
    <string>n</string>
    <string>p0</string>
    <string>p1</string>
    <dict>
      <key>NS.objects</key><array><dict><key>CF$UID</key><integer>9</integer></dict></array>
      <key>$class</key><dict><key>CF$UID</key><integer>14</integer></dict>
    </dict>
    <dict>
      <key>NS.special</key><integer>1</integer>
      <key>NS.pointval</key><dict><key>CF$UID</key><integer>19</integer></dict>
      <key>$class</key><dict><key>CF$UID</key><integer>15</integer></dict>
    </dict>
    <dict>
      <key>NS.special</key><integer>1</integer>
      <key>NS.pointval</key><dict><key>CF$UID</key><integer>20</integer></dict>
      <key>$class</key><dict><key>CF$UID</key><integer>15</integer></dict>
    </dict>
    <dict>
      <key>NS.keys</key><array>
        <dict><key>CF$UID</key><integer>10</integer></dict>
        <dict><key>CF$UID</key><integer>11</integer></dict>
      </array>
      <key>NS.objects</key><array>
        <dict><key>CF$UID</key><integer>16</integer></dict>
        <dict><key>CF$UID</key><integer>17</integer></dict>
      </array>
      <key>$class</key><dict><key>CF$UID</key><integer>13</integer></dict>
    </dict>
    <string>c</string>
    <string>l</string>
    <dict>
      <key>$classname</key><string>plumo3.ColorSerializer</string>
      <key>$classes</key><array><string>plumo3.ColorSerializer</string><string>NSObject</string></array>
    </dict>
    <dict>
      <key>$classname</key><string>NSDictionary</string>
      <key>$classes</key><array><string>NSDictionary</string><string>NSObject</string></array>
    </dict>
    <dict>
      <key>$classname</key><string>NSArray</string>
      <key>$classes</key><array><string>NSArray</string><string>NSObject</string></array>
    </dict>
    <dict>
      <key>$classname</key><string>NSValue</string>
      <key>$classes</key><array><string>NSValue</string><string>NSObject</string></array>
    </dict>
    <dict>
      <key>UIColorComponentCount</key><integer>4</integer>
      <key>UIRed</key><real>1</real>
      <key>UIGreen</key><real>0</real>
      <key>UIBlue</key><real>0</real>
      <key>UIAlpha</key><real>1</real>
      <key>$class</key><dict><key>CF$UID</key><integer>18</integer></dict>
    </dict>
    <real>0.5</real>
    <dict>
      <key>$classname</key><string>UIColor</string>
      <key>$classes</key><array><string>UIColor</string><string>NSObject</string></array>
    </dict>
    <string>{0, 0}</string>
    <string>{10, 0}</string>
  </array>
</dict>
</plist>
)";

TEST(ColorSerializer, EarlierClassNameDecodesAsTheCurrentClass)
{
    const std::optional<Color> color = ColorSerializer::unarchivedColor(QByteArray(legacyGradientArchive));
    const GradientColor expected { { { QColor::fromRgbF(1, 0, 0, 1), 0.5f } }, { 0, 0 }, { 10, 0 } };
    EXPECT_EQ(color, Color::gradient(expected));
}

// An archive object of the colour class whose keys the test chooses.
class HandWrittenColorArchive : public archive::Codable {
public:
    explicit HandWrittenColorArchive(std::function<void(archive::KeyedEncoder&)> write)
        : write_(std::move(write))
    {
    }
    [[nodiscard]] std::string_view archiveClassName() const override { return ColorSerializer::className; }
    void encode(archive::KeyedEncoder& encoder) const override { write_(encoder); }

private:
    std::function<void(archive::KeyedEncoder&)> write_;
};

std::optional<Color> decoded(std::function<void(archive::KeyedEncoder&)> write)
{
    return ColorSerializer::unarchivedColor(
        archive::archivedData(ArchiveObject::codable(std::make_shared<HandWrittenColorArchive>(std::move(write)))));
}

ArchiveObject unreadableGradient()
{
    archive::ObjectDictionary dictionary = gradient().dictionaryRepresentation();
    dictionary.entries.pop_back();
    return ArchiveObject::dictionary(std::move(dictionary));
}

TEST(ColorSerializer, DecodingOrder)
{
    const QColor green = QColor::fromRgbF(0, 1, 0, 1);
    EXPECT_EQ(decoded([&](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"gradient", ArchiveObject::dictionary(gradient().dictionaryRepresentation()));
        encoder.encodeObject(u"color", ArchiveObject::color(green));
        encoder.encodeBool(u"clear", true);
    }),
        Color::solid(green));
    EXPECT_EQ(decoded([&](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"gradient", ArchiveObject::dictionary(gradient().dictionaryRepresentation()));
        encoder.encodeBool(u"clear", true);
    }),
        Color::gradient(gradient()));
    // An unreadable gradient falls through to "clear".
    EXPECT_EQ(decoded([](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"gradient", unreadableGradient());
        encoder.encodeBool(u"clear", true);
    }),
        Color::clear());
    EXPECT_EQ(decoded([](archive::KeyedEncoder& encoder) { encoder.encodeObject(u"gradient", unreadableGradient()); }),
        std::nullopt);
    EXPECT_EQ(decoded([](archive::KeyedEncoder& encoder) {
        encoder.encodeObject(u"gradient", ArchiveObject::string("not a gradient"));
    }),
        std::nullopt);
    EXPECT_EQ(decoded([](archive::KeyedEncoder& encoder) { encoder.encodeBool(u"clear", false); }), std::nullopt);
    EXPECT_EQ(decoded([](archive::KeyedEncoder&) {}), std::nullopt);
}

TEST(ColorSerializer, OtherRootsAreRejected)
{
    // A root of another class is not accepted where a colour archive is expected.
    EXPECT_THROW((void)ColorSerializer::unarchivedColor(archive::archivedData(ArchiveObject::string("red"))),
        archive::ArchiveException);
    EXPECT_THROW((void)ColorSerializer::unarchivedColor(QByteArray("not an archive")), archive::ArchiveException);
    EXPECT_EQ(ColorSerializer::unarchivedColor(archive::archivedData(ArchiveObject())), std::nullopt);
}

} // namespace
} // namespace model
