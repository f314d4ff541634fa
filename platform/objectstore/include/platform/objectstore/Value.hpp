#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUuid>

#include <concepts>
#include <cstdint>
#include <optional>
#include <variant>

namespace platform::objectstore {

// The value of a stored (non-transformable) attribute. Null is its own state, apart from every value:
// an empty string, zero and false are values. Integers of every width travel as 64 bits, float and double
// as double, dates with millisecond precision.
class Value {
public:
    using Storage = std::variant<std::monostate, std::int64_t, double, bool, QString, QByteArray, QDateTime, QUuid>;

    Value() = default;
    template <std::integral T>
    requires(!std::same_as<T, bool>) Value(T number)
        : storage_(static_cast<std::int64_t>(number))
    {
    }
    Value(double number)
        : storage_(number)
    {
    }
    Value(bool flag)
        : storage_(flag)
    {
    }
    Value(QString text)
        : storage_(std::move(text))
    {
    }
    Value(const char* text)
        : storage_(QString::fromUtf8(text))
    {
    }
    Value(QByteArray bytes)
        : storage_(std::move(bytes))
    {
    }
    Value(QDateTime date)
        : storage_(std::move(date))
    {
    }
    Value(QUuid uuid)
        : storage_(uuid)
    {
    }

    [[nodiscard]] bool isNull() const { return std::holds_alternative<std::monostate>(storage_); }
    [[nodiscard]] const Storage& storage() const { return storage_; }

    [[nodiscard]] std::optional<std::int64_t> integer() const { return get<std::int64_t>(); }
    [[nodiscard]] std::optional<double> real() const { return get<double>(); }
    [[nodiscard]] std::optional<bool> boolean() const { return get<bool>(); }
    [[nodiscard]] std::optional<QString> string() const { return get<QString>(); }
    [[nodiscard]] std::optional<QByteArray> data() const { return get<QByteArray>(); }
    [[nodiscard]] std::optional<QDateTime> date() const { return get<QDateTime>(); }
    [[nodiscard]] std::optional<QUuid> uuid() const { return get<QUuid>(); }

    friend bool operator==(const Value&, const Value&) = default;

private:
    template <typename T> [[nodiscard]] std::optional<T> get() const
    {
        if (const T* value = std::get_if<T>(&storage_)) {
            return *value;
        }
        return std::nullopt;
    }

    Storage storage_;
};

} // namespace platform::objectstore
