#include "TestArchives.hpp"

#include <FennicModel/FennicPathRecords.hpp>

#include <gtest/gtest.h>

#include <limits>

namespace fennic_model {
namespace {

using testing::pathRecords;

TEST(FennicPathRecords, EveryRecordTypeBuildsItsElement)
{
    const auto path = pathFromRecords(pathRecords(
        { { 0, { 0, 0 } }, { 1, { 1, 0 } }, { 2, { 2, 0, 2, 1 } }, { 3, { 2, 2, 1, 2, 0, 2 } }, { 4, {} } }));
    platform::geometry::Path expected;
    expected.moveTo({ 0, 0 });
    expected.lineTo({ 1, 0 });
    expected.quadTo({ 2, 0 }, { 2, 1 });
    expected.cubicTo({ 2, 2 }, { 1, 2 }, { 0, 2 });
    expected.close();
    EXPECT_EQ(path, expected);
    EXPECT_TRUE(pathFromRecords({}).isEmpty());
}

TEST(FennicPathRecords, DamagedRecordsAreRefused)
{
    const float infinity = std::numeric_limits<float>::infinity();
    const struct {
        QByteArray data;
        FennicPathError error;
    } cases[] = {
        { pathRecords({ { 0, { 0, 0 } }, { 0, { 1, 1 } } }), FennicPathError::pathNotEmpty },
        { pathRecords({ { 5, {} } }), FennicPathError::illegalType },
        { pathRecords({ { -1, {} } }), FennicPathError::illegalType },
        { QByteArray(3, '\0'), FennicPathError::nilPointer },
        { pathRecords({ { 0, { 0, 0 } }, { 3, { 1, 1, 2, 2 } } }), FennicPathError::nilPointer },
        { pathRecords({ { 0, { 0, infinity } } }), FennicPathError::nilPointer },
    };
    for (const auto& row : cases) {
        try {
            static_cast<void>(pathFromRecords(row.data));
            ADD_FAILURE() << row.data.toHex().toStdString();
        } catch (const FennicPathException& error) {
            EXPECT_EQ(error.code(), row.error) << row.data.toHex().toStdString();
        }
    }
    // A tail shorter than a word is not read.
    EXPECT_EQ(pathFromRecords(pathRecords({ { 0, { 1, 1 } } }) + QByteArray(2, '\x7f')).elements().size(), 1U);
}

} // namespace
} // namespace fennic_model
