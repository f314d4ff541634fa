#include "ValueCodec.hpp"

#include "Sqlite.hpp"
#include "platform/objectstore/ObjectStoreError.hpp"

#include <QTimeZone>

#include <limits>

namespace platform::objectstore::detail {

namespace {

[[noreturn]] void mismatch(const Attribute& attribute, const char* expected)
{
    throw ObjectStoreException(ObjectStoreError::valueTypeMismatch,
        QStringLiteral("Attribute %1 takes %2")
            .arg(QString::fromStdString(attribute.name), QString::fromUtf8(expected)));
}

Value integerInRange(const Attribute& attribute, const Value& value, std::int64_t lowest, std::int64_t highest)
{
    const auto number = value.integer();
    if (!number) {
        mismatch(attribute, "an integer");
    }
    if (*number < lowest || *number > highest) {
        mismatch(attribute, "an integer within its width");
    }
    return value;
}

QString uuidText(const QUuid& uuid)
{
    return uuid.toString(QUuid::WithoutBraces).toUpper();
}

int rank(const Value& value)
{
    switch (value.storage().index()) {
    case 0:
        return 0;
    case 1:
    case 2:
    case 3:
    case 6:
        return 1;
    case 4:
    case 7:
        return 2;
    default:
        return 3;
    }
}

} // namespace

Value normalizedValue(const Attribute& attribute, const Value& value)
{
    if (value.isNull()) {
        return value;
    }
    switch (attribute.type) {
    case AttributeType::string:
        if (!value.string()) {
            mismatch(attribute, "a string");
        }
        return value;
    case AttributeType::integer16:
        return integerInRange(
            attribute, value, std::numeric_limits<std::int16_t>::min(), std::numeric_limits<std::int16_t>::max());
    case AttributeType::integer32:
        return integerInRange(
            attribute, value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max());
    case AttributeType::integer64:
        return integerInRange(
            attribute, value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max());
    case AttributeType::float32:
        if (!value.real()) {
            mismatch(attribute, "a floating-point number");
        }
        return Value(static_cast<double>(static_cast<float>(*value.real())));
    case AttributeType::float64:
        if (!value.real()) {
            mismatch(attribute, "a floating-point number");
        }
        return value;
    case AttributeType::boolean:
        if (!value.boolean()) {
            mismatch(attribute, "a boolean");
        }
        return value;
    case AttributeType::binary:
        if (!value.data()) {
            mismatch(attribute, "bytes");
        }
        return value;
    case AttributeType::date:
        if (!value.date() || !value.date()->isValid()) {
            mismatch(attribute, "a valid date");
        }
        return Value(QDateTime::fromMSecsSinceEpoch(value.date()->toMSecsSinceEpoch(), QTimeZone::utc()));
    case AttributeType::uuid:
        if (!value.uuid()) {
            mismatch(attribute, "a UUID");
        }
        return value;
    case AttributeType::transformable:
    case AttributeType::transient:
        mismatch(attribute, "objects (use setObject)");
    }
    mismatch(attribute, "a known kind");
}

void bindValue(Statement& statement, int index, const Value& value)
{
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>) {
                statement.bindNull(index);
            } else if constexpr (std::is_same_v<T, std::int64_t>) {
                statement.bindInteger(index, v);
            } else if constexpr (std::is_same_v<T, double>) {
                statement.bindReal(index, v);
            } else if constexpr (std::is_same_v<T, bool>) {
                statement.bindInteger(index, v ? 1 : 0);
            } else if constexpr (std::is_same_v<T, QString>) {
                statement.bindText(index, v);
            } else if constexpr (std::is_same_v<T, QByteArray>) {
                statement.bindBlob(index, v);
            } else if constexpr (std::is_same_v<T, QDateTime>) {
                statement.bindInteger(index, v.toMSecsSinceEpoch());
            } else {
                statement.bindText(index, uuidText(v));
            }
        },
        value.storage());
}

Value readValue(const Statement& statement, int column, const Attribute& attribute)
{
    if (statement.isNull(column)) {
        return {};
    }
    switch (attribute.type) {
    case AttributeType::string:
        return Value(statement.text(column));
    case AttributeType::integer16:
    case AttributeType::integer32:
    case AttributeType::integer64:
        return Value(statement.integer(column));
    case AttributeType::float32:
    case AttributeType::float64:
        return Value(statement.real(column));
    case AttributeType::boolean:
        return Value(statement.integer(column) != 0);
    case AttributeType::binary:
        return Value(statement.blob(column));
    case AttributeType::date:
        return Value(QDateTime::fromMSecsSinceEpoch(statement.integer(column), QTimeZone::utc()));
    case AttributeType::uuid: {
        const QUuid uuid = QUuid::fromString(statement.text(column));
        return uuid.isNull() && statement.text(column) != uuidText(QUuid()) ? Value() : Value(uuid);
    }
    case AttributeType::transformable:
    case AttributeType::transient:
        break;
    }
    return {};
}

int compareValues(const Value& a, const Value& b)
{
    const int rankA = rank(a);
    const int rankB = rank(b);
    if (rankA != rankB || rankA == 0) {
        return rankA < rankB ? -1 : (rankA > rankB ? 1 : 0);
    }
    const auto three = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    const auto& sa = a.storage();
    const auto& sb = b.storage();
    if (rankA == 1) {
        const auto asNumber = [](const Value::Storage& s) -> std::pair<bool, std::pair<std::int64_t, double>> {
            if (const auto* i = std::get_if<std::int64_t>(&s)) {
                return { true, { *i, 0.0 } };
            }
            if (const auto* f = std::get_if<bool>(&s)) {
                return { true, { *f ? 1 : 0, 0.0 } };
            }
            if (const auto* d = std::get_if<QDateTime>(&s)) {
                return { true, { d->toMSecsSinceEpoch(), 0.0 } };
            }
            return { false, { 0, std::get<double>(s) } };
        };
        const auto x = asNumber(sa);
        const auto y = asNumber(sb);
        if (x.first && y.first) {
            return three(x.second.first, y.second.first);
        }
        const double dx = x.first ? static_cast<double>(x.second.first) : x.second.second;
        const double dy = y.first ? static_cast<double>(y.second.first) : y.second.second;
        return three(dx, dy);
    }
    if (rankA == 2) {
        const auto text = [](const Value::Storage& s) {
            if (const auto* u = std::get_if<QUuid>(&s)) {
                return uuidText(*u).toUtf8();
            }
            return std::get<QString>(s).toUtf8();
        };
        return three(text(sa), text(sb));
    }
    return three(std::get<QByteArray>(sa), std::get<QByteArray>(sb));
}

bool equalsIgnoringAsciiCase(const QString& a, const QString& b)
{
    if (a.size() != b.size()) {
        return false;
    }
    const auto fold = [](char16_t c) -> char16_t { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; };
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (fold(a[i].unicode()) != fold(b[i].unicode())) {
            return false;
        }
    }
    return true;
}

} // namespace platform::objectstore::detail
