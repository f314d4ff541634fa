#include <Common/PropInfo.hpp>

#include <QtGui/qopengl.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using namespace common;
using platform::hashing::hashOf;

const QDateTime day1 = QDateTime(QDate(2024, 3, 1), QTime(12, 0), Qt::UTC);
const QDateTime day2 = day1.addDays(1);

PropInfo prop(const QString& id, PropStatus status, const QDateTime& created)
{
    return PropInfo { created, std::nullopt, std::nullopt, std::nullopt, id, std::nullopt, std::nullopt, status, {} };
}

TEST(PropInfo, ListsByStatusRankThenNewestFirst)
{
    std::vector<PropInfo> props { prop(QStringLiteral("u"), PropStatus::uncurated, day2),
        prop(QStringLiteral("f"), PropStatus::featured, day1),
        prop(QStringLiteral("a-old"), PropStatus::approved, day1),
        prop(QStringLiteral("a-new"), PropStatus::approved, day2) };
    std::sort(props.begin(), props.end());
    std::vector<QString> ids;
    for (const auto& p : props) {
        ids.push_back(p.id);
    }
    EXPECT_EQ(ids,
        (std::vector<QString> {
            QStringLiteral("f"), QStringLiteral("a-new"), QStringLiteral("a-old"), QStringLiteral("u") }));
}

TEST(PropInfo, SameStatusAndDateAreNeitherBeforeNorAfter)
{
    const PropInfo a = prop(QStringLiteral("a"), PropStatus::approved, day1);
    const PropInfo b = prop(QStringLiteral("b"), PropStatus::approved, day1);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    EXPECT_NE(a, b);
}

TEST(PropInfo, EveryFieldTakesPartInEqualityAndHashing)
{
    PropInfo base = prop(QStringLiteral("p"), PropStatus::approved, day1);
    base.tags = { QStringLiteral("cat"), QStringLiteral("dog") };
    std::vector<PropInfo> variants(9, base);
    variants[0].created = day2;
    variants[1].documentId = QStringLiteral("d");
    variants[2].fbDataKey = QString();
    variants[3].fbThumbnailKey = QStringLiteral("t");
    variants[4].id = QStringLiteral("q");
    variants[5].s3DataKey = QStringLiteral("s");
    variants[6].s3ThumbnailKey = QStringLiteral("s");
    variants[7].status = PropStatus::featured;
    variants[8].tags = { QStringLiteral("dog"), QStringLiteral("cat") };
    EXPECT_EQ(base, PropInfo(base));
    EXPECT_EQ(hashOf(base), hashOf(PropInfo(base)));
    for (std::size_t i = 0; i < variants.size(); ++i) {
        EXPECT_NE(variants[i], base) << i;
        EXPECT_NE(hashOf(variants[i]), hashOf(base)) << i;
    }
}

TEST(PropStatus, ReadsExactRawTextsAndIndexes)
{
    EXPECT_EQ(propStatusFromRawValue(QStringLiteral("approved")), PropStatus::approved);
    EXPECT_EQ(propStatusFromRawValue(QStringLiteral("Approved")), std::nullopt);
    EXPECT_EQ(propStatusFromRawValue(QString()), std::nullopt);
    EXPECT_EQ(rawValue(PropStatus::uninitialized), QStringLiteral("uninitialized"));
    EXPECT_EQ(propStatusFromIndex(4), PropStatus::featured);
    EXPECT_EQ(propStatusFromIndex(0), PropStatus::uninitialized);
    EXPECT_EQ(propStatusFromIndex(5), std::nullopt);
    EXPECT_EQ(propStatusFromIndex(-1), std::nullopt);
    EXPECT_EQ(propStatusFromIndex(std::nullopt), std::nullopt);
}

TEST(RenderingIndexType, RawValuesAndGLTypes)
{
    EXPECT_EQ(renderingIndexTypeFromRawValue(0), RenderingIndexType::uint16);
    EXPECT_EQ(renderingIndexTypeFromRawValue(1), RenderingIndexType::uint32);
    EXPECT_EQ(renderingIndexTypeFromRawValue(2), std::nullopt);
    EXPECT_EQ(renderingIndexTypeFromRawValue(-1), std::nullopt);
    EXPECT_EQ(glIndexType(RenderingIndexType::uint16), static_cast<unsigned int>(GL_UNSIGNED_SHORT));
    EXPECT_EQ(renderingIndexTypeFromGLIndexType(GL_UNSIGNED_INT), RenderingIndexType::uint32);
}

TEST(RenderingIndexTypeDeathTest, OtherGLTypeStopsTheProgram)
{
    EXPECT_DEATH((void)renderingIndexTypeFromGLIndexType(GL_UNSIGNED_BYTE), "UNKNOWN DEFAULT");
}

} // namespace
