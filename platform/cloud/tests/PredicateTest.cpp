#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/Predicate.hpp>

#include <gtest/gtest.h>

namespace platform::cloud {
namespace {

TEST(PredicateTest, ComparesOneFieldWithItsArgument)
{
    Record record(QStringLiteral("Tutorial"), RecordID { QStringLiteral("r") });
    record.set(QStringLiteral("appVersion"), std::int64_t { 1 });
    record.set(QStringLiteral("title"), QStringLiteral("Keying"));
    record.set(QStringLiteral("propId"), Reference { RecordID { QStringLiteral("prop-7") } });
    struct Case {
        const char* format;
        QVariant argument;
        bool holds;
    };
    const Case cases[] = {
        { "appVersion <= %@", 1, true },
        { "appVersion <= %@", 0, false },
        { "appVersion < %@", 2, true },
        { "appVersion == %@", 1.0, true },
        { "appVersion != %@", 1, false },
        { "appVersion >= %@", 2, false },
        { "appVersion > %@", 0, true },
        // Another type than the field's, or a missing field, never holds.
        { "appVersion <= %@", QStringLiteral("1"), false },
        { "missing <= %@", 1, false },
        { "title == %@", QStringLiteral("Keying"), true },
        // A reference matches the one naming the same record, whatever its action; it has no order.
        { "propId == %@", QVariant::fromValue(Reference { RecordID { QStringLiteral("prop-7") } }), true },
        { "propId == %@",
            QVariant::fromValue(Reference { RecordID { QStringLiteral("prop-7") }, Reference::Action::deleteSelf }),
            true },
        { "propId == %@", QVariant::fromValue(Reference { RecordID { QStringLiteral("prop-8") } }), false },
        { "propId != %@", QVariant::fromValue(Reference { RecordID { QStringLiteral("prop-8") } }), true },
        { "propId < %@", QVariant::fromValue(Reference { RecordID { QStringLiteral("prop-8") } }), false },
        { "propId == %@", QStringLiteral("prop-7"), false },
        { "title == %@", QVariant::fromValue(Reference { RecordID { QStringLiteral("Keying") } }), false },
    };
    for (const auto& [format, argument, holds] : cases) {
        EXPECT_EQ(Predicate(QString::fromLatin1(format), { argument }).evaluate(record), holds) << format;
    }
    EXPECT_TRUE(Predicate::always().evaluate(record));
}

TEST(PredicateTest, RefusesFormsItCannotAnswer)
{
    const Record record;
    for (const char* format : { "appVersion <= 1", "appVersion LIKE %@", "a <= %@ AND b <= %@", "" }) {
        EXPECT_THROW(std::ignore = Predicate(QString::fromLatin1(format), { 1 }).evaluate(record), CloudException)
            << format;
    }
    EXPECT_THROW(std::ignore = Predicate(QStringLiteral("a <= %@")).evaluate(record), CloudException);
}

} // namespace
} // namespace platform::cloud
