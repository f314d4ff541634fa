#include <platform/archive/ArchiveObject.hpp>

#include <platform/archive/ClassNames.hpp>

#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace platform::archive {

namespace {

// 2001-01-01 00:00:00 UTC in seconds since 1970.
constexpr double referenceDateOffset = 978307200.0;

} // namespace

double Number::toDouble() const
{
    return std::visit([](auto number) { return static_cast<double>(number); }, value);
}

std::int64_t Number::toInt() const
{
    if (const auto* real = std::get_if<double>(&value)) {
        constexpr double limit = 9223372036854775808.0; // 2^63
        if (!std::isfinite(*real) || *real >= limit || *real < -limit) {
            return 0;
        }
        return static_cast<std::int64_t>(*real);
    }
    return std::visit([](auto number) { return static_cast<std::int64_t>(number); }, value);
}

QDateTime Date::toDateTime() const
{
    const double milliseconds = std::round((secondsSinceReferenceDate + referenceDateOffset) * 1000.0);
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(milliseconds), QTimeZone::utc());
}

Date Date::fromDateTime(const QDateTime& dateTime)
{
    return Date { static_cast<double>(dateTime.toMSecsSinceEpoch()) / 1000.0 - referenceDateOffset };
}

const ArchiveObject* ObjectDictionary::find(QStringView key) const
{
    for (const auto& [entryKey, value] : entries) {
        const QString* text = entryKey.asString();
        if (text != nullptr && *text == key) {
            return &value;
        }
    }
    return nullptr;
}

// Entry order carries no meaning in a dictionary.
bool operator==(const ValueBox& lhs, const ValueBox& rhs)
{
    if (lhs.value.index() != rhs.value.index()) {
        return false;
    }
    return std::visit(
        [&rhs](const auto& left) {
            using T = std::decay_t<decltype(left)>;
            const T& right = std::get<T>(rhs.value);
            if constexpr (std::is_same_v<T, geometry::EdgeInsets> || std::is_same_v<T, geometry::Offset>) {
                return left == right;
            } else {
                return geometry::exactlyEqual(left, right);
            }
        },
        lhs.value);
}

bool operator==(const ObjectDictionary& lhs, const ObjectDictionary& rhs)
{
    if (lhs.entries.size() != rhs.entries.size()) {
        return false;
    }
    return std::all_of(lhs.entries.begin(), lhs.entries.end(), [&rhs](const auto& entry) {
        return std::find(rhs.entries.begin(), rhs.entries.end(), entry) != rhs.entries.end();
    });
}

bool operator==(const ObjectSetTag& lhs, const ObjectSetTag& rhs)
{
    return lhs.elements == rhs.elements;
}

const ObjectSet* ArchiveObject::asSet() const
{
    const auto* set = get<ObjectSetTag>();
    return set ? &set->elements : nullptr;
}

std::string_view ArchiveObject::className() const
{
    namespace n = class_names;
    struct Namer {
        std::string_view operator()(const std::monostate&) const { return {}; }
        std::string_view operator()(const Number&) const { return n::number; }
        std::string_view operator()(const QString&) const { return n::string; }
        std::string_view operator()(const QByteArray&) const { return n::data; }
        std::string_view operator()(const Date&) const { return n::date; }
        std::string_view operator()(const QUuid&) const { return n::uuid; }
        std::string_view operator()(const QUrl&) const { return n::url; }
        std::string_view operator()(const ValueBox&) const { return n::value; }
        std::string_view operator()(const ArchivedColor&) const { return n::color; }
        std::string_view operator()(const ObjectArray&) const { return n::array; }
        std::string_view operator()(const ObjectDictionary&) const { return n::dictionary; }
        std::string_view operator()(const ObjectSetTag&) const { return n::set; }
        std::string_view operator()(const std::shared_ptr<const Codable>& object) const
        {
            return object ? object->archiveClassName() : std::string_view {};
        }
    };
    return std::visit(Namer {}, storage_);
}

} // namespace platform::archive
