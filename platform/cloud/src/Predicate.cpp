#include <platform/cloud/CloudError.hpp>
#include <platform/cloud/Predicate.hpp>

#include <QRegularExpression>

#include <compare>
#include <optional>

namespace platform::cloud {
namespace {

// The order of a field value against an argument, when both are numbers, both texts or both dates.
std::optional<std::partial_ordering> compare(const FieldValue& value, const QVariant& argument)
{
    if (const auto* integer = std::get_if<std::int64_t>(&value)) {
        if (argument.canConvert<double>() && argument.typeId() != QMetaType::QString) {
            return static_cast<double>(*integer) <=> argument.toDouble();
        }
    } else if (const auto* real = std::get_if<double>(&value)) {
        if (argument.canConvert<double>() && argument.typeId() != QMetaType::QString) {
            return *real <=> argument.toDouble();
        }
    } else if (const auto* text = std::get_if<QString>(&value)) {
        if (argument.typeId() == QMetaType::QString) {
            const int order = QString::compare(*text, argument.toString());
            return order <=> 0;
        }
    } else if (const auto* reference = std::get_if<Reference>(&value)) {
        // References compare only for equality: the same record, or not.
        if (argument.canConvert<Reference>() && argument.metaType() == QMetaType::fromType<Reference>()) {
            return *reference == argument.value<Reference>() ? std::partial_ordering::equivalent
                                                            : std::partial_ordering::unordered;
        }
    } else if (const auto* date = std::get_if<QDateTime>(&value)) {
        if (argument.typeId() == QMetaType::QDateTime) {
            return date->toMSecsSinceEpoch() <=> argument.toDateTime().toMSecsSinceEpoch();
        }
    }
    return std::nullopt;
}

} // namespace

Predicate::Predicate(QString format, QVariantList arguments)
    : format_(std::move(format))
    , arguments_(std::move(arguments))
{
}

bool Predicate::evaluate(const Record& record) const
{
    const QString trimmed = format_.trimmed();
    if (trimmed == QLatin1String("TRUEPREDICATE")) {
        return true;
    }
    static const QRegularExpression comparison(
        QStringLiteral(R"(^([A-Za-z_][A-Za-z0-9_]*)\s*(==|!=|<=|>=|<|>)\s*%@$)"));
    const auto match = comparison.match(trimmed);
    if (!match.hasMatch() || arguments_.size() != 1) {
        throw CloudException(CloudError::invalidQuery, format_);
    }
    const auto field = record.fields().find(match.captured(1));
    if (field == record.fields().end()) {
        return false;
    }
    const auto order = compare(field->second, arguments_.front());
    if (!order) {
        return false;
    }
    const QString op = match.captured(2);
    if (op == QLatin1String("==")) {
        return *order == 0;
    }
    if (op == QLatin1String("!=")) {
        return *order != 0;
    }
    if (op == QLatin1String("<")) {
        return *order < 0;
    }
    if (op == QLatin1String("<=")) {
        return *order <= 0;
    }
    if (op == QLatin1String(">")) {
        return *order > 0;
    }
    return *order >= 0;
}

} // namespace platform::cloud
