#include <platform/archive/ClassNames.hpp>
#include <platform/archive/KeyedArchiver.hpp>
#include <platform/archive/KeyedUnarchiver.hpp>

#include <gtest/gtest.h>

namespace {

using namespace platform::archive;

// The exact bytes of a small archive (an array of "a" and 1). Besides this reader, an independent
// property-list reader reads them as $version 100000, $archiver "NSKeyedArchiver", $top {root: UID 1} and
// $objects ["$null", {NS.objects: [UID 2, UID 3], $class: UID 4}, "a", 1, {$classes: [NSArray, NSObject],
// $classname: NSArray}].
const char* const goldenHex
    = "62706c6973743030d4010305090204060a582476657273696f6e12000186a0592461726368697665725f100f4e534b65"
      "79656441726368697665725424746f70d1070854726f6f74800158246f626a65637473a50b0c13141555246e756c6cd2"
      "0d110e125a4e532e6f626a65637473a20f10800280035624636c617373800451611001d2161a17185824636c61737365"
      "73a21819574e534172726179584e534f626a6563745a24636c6173736e616d6508111a1f293b4043484a53595f646f72"
      "74767d7f81838891949ca50000000000000101000000000000001b000000000000000000000000000000b0";

ArchiveObject goldenObject()
{
    return ArchiveObject::array({ ArchiveObject::string(QStringLiteral("a")), ArchiveObject::integer(1) });
}

TEST(KeyedArchiveGolden, SmallArchiveHasFixedBytes)
{
    EXPECT_EQ(archivedData(goldenObject()).toHex(), QByteArray(goldenHex));
}

TEST(KeyedArchiveGolden, FixedBytesReadBack)
{
    const auto read = unarchivedObject(
        QByteArray::fromHex(goldenHex), { class_names::array, class_names::string, class_names::number });
    EXPECT_EQ(read, goldenObject());
}

} // namespace
