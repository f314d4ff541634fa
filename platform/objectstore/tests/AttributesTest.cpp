#include "TestSchema.hpp"

#include <QDir>
#include <QTimeZone>

#include <sqlite3.h>

namespace objectstore_test {
namespace {

struct AttributeCase {
    const char* key;
    Value value;
};

// Each value survives a save and a reopen exactly; the "empty" values must not come back as null.
const AttributeCase roundTrips[] = {
    { "text", Value(QStringLiteral("Grüße, 世界 😀")) },
    { "text", Value(QString("")) },
    { "small", Value(-32768) },
    { "small", Value(0) },
    { "medium", Value(2147483647) },
    { "large", Value(std::int64_t { -9'000'000'000'000'000'000 }) },
    { "single", Value(0.25) },
    { "real", Value(-1.0e300) },
    { "real", Value(0.0) },
    { "flag", Value(false) },
    { "flag", Value(true) },
    { "bytes", Value(QByteArray("\0\1\2", 3)) },
    { "bytes", Value(QByteArray("")) },
    { "when", Value(QDateTime::fromMSecsSinceEpoch(1'700'000'000'123, QTimeZone::utc())) },
    { "identifier", Value(QUuid::fromString(QStringLiteral("0f6a8b52-3c1d-4e5f-9a7b-1c2d3e4f5a6b"))) },
    { "identifier", Value(QUuid()) },
    { "text", Value() },
    { "medium", Value() },
};

std::string caseName(const ::testing::TestParamInfo<AttributeCase>& info)
{
    return std::string(info.param.key) + "_" + std::to_string(info.index);
}

class AttributeRoundTripTest : public StoreTest, public ::testing::WithParamInterface<AttributeCase> { };

TEST_P(AttributeRoundTripTest, ValueAndNullSurviveReopening)
{
    ObjectId id;
    {
        const auto store = open();
        auto sample = store->context().insert("Sample");
        sample->setValue(GetParam().key, GetParam().value);
        store->context().save();
        id = sample->objectId();
    }
    const auto store = open();
    const Value read = store->context().object(id)->value(GetParam().key);
    EXPECT_EQ(read, GetParam().value);
    EXPECT_EQ(read.isNull(), GetParam().value.isNull());
}

INSTANTIATE_TEST_SUITE_P(Kinds, AttributeRoundTripTest, ::testing::ValuesIn(roundTrips), caseName);

const AttributeCase refusedValues[] = {
    { "small", Value(32768) },
    { "medium", Value(std::int64_t { 2147483648 }) },
    { "text", Value(5) },
    { "flag", Value(1) },
    { "real", Value(1) },
    { "bytes", Value(QStringLiteral("text")) },
    { "when", Value(QDateTime()) },
    { "point", Value(1.0) },
};

class RefusedValueTest : public StoreTest, public ::testing::WithParamInterface<AttributeCase> { };

TEST_P(RefusedValueTest, WrongKindOrRangeIsRefusedAndChangesNothing)
{
    const auto store = open();
    auto sample = store->context().insert("Sample");
    store->context().save();
    expectError(ObjectStoreError::valueTypeMismatch, [&] { sample->setValue(GetParam().key, GetParam().value); });
    EXPECT_FALSE(store->context().hasChanges());
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedValueTest, ::testing::ValuesIn(refusedValues), caseName);

TEST_F(StoreTest, FloatAttributesKeepSinglePrecisionFromTheStart)
{
    const auto store = open();
    auto sample = store->context().insert("Sample");
    sample->setValue("single", 0.1);
    EXPECT_EQ(sample->real("single"), static_cast<double>(0.1f));
}

TEST_F(StoreTest, UnknownKeysAreReported)
{
    const auto store = open();
    auto sample = store->context().insert("Sample");
    expectError(ObjectStoreError::unknownProperty, [&] { (void)sample->value("nothing"); });
    expectError(ObjectStoreError::unknownProperty, [&] { sample->setValue("nothing", 1); });
    expectError(ObjectStoreError::unknownProperty, [&] { (void)sample->toOne("text"); });
    expectError(ObjectStoreError::unknownEntity, [&] { (void)store->context().insert("Nothing"); });
}

TEST_F(StoreTest, TransformableGoesThroughItsTransformerAndTransientIsNeverSaved)
{
    ObjectId id;
    {
        const auto store = open();
        auto sample = store->context().insert("Sample");
        sample->setObject("point", QPointF(1.5, -2));
        sample->setObject("cache", std::string("in memory"));
        store->context().save();
        id = sample->objectId();
        EXPECT_EQ(std::any_cast<std::string>(sample->object("cache")), "in memory");
    }
    const auto store = open();
    const auto sample = store->context().object(id);
    EXPECT_EQ(std::any_cast<QPointF>(sample->object("point")), QPointF(1.5, -2));
    EXPECT_FALSE(sample->object("cache").has_value());

    // Setting a transient value is no change to save.
    sample->setObject("cache", 3);
    EXPECT_FALSE(store->context().hasChanges());
    expectError(ObjectStoreError::valueTypeMismatch, [&] { (void)sample->value("point"); });
}

TEST_F(StoreTest, BytesTheTransformerRefusesReadAsNull)
{
    ObjectId id;
    {
        const auto store = open();
        auto sample = store->context().insert("Sample");
        sample->setObject("point", QPointF(1, 2));
        store->context().save();
        id = sample->objectId();
    }
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QDir(folder()).filePath("plumo3.sqlite").toUtf8().constData(), &raw), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(raw, "UPDATE e_Sample SET a_point = X'FF00'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(raw);
    }
    const auto store = open();
    EXPECT_FALSE(store->context().object(id)->object("point").has_value());
}

TEST_F(StoreTest, TransformerFailureFailsTheSaveAndKeepsTheChanges)
{
    const auto store = open();
    Context& context = store->context();
    auto sample = context.insert("Sample");
    sample->setValue("text", "kept");
    sample->setObject("point", QPointF(-1, 0));
    expectError(ObjectStoreError::transformFailed, [&] { context.save(); });
    EXPECT_TRUE(context.hasChanges());
    EXPECT_TRUE(sample->objectId().isTemporary());
    EXPECT_EQ(sample->string("text"), "kept");

    sample->setObject("point", QPointF(1, 0));
    context.save();
    EXPECT_FALSE(sample->objectId().isTemporary());
}

} // namespace
} // namespace objectstore_test
