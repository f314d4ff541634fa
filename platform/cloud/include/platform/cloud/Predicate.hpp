#pragma once

#include <platform/cloud/Record.hpp>

#include <QString>
#include <QVariantList>

namespace platform::cloud {

// A condition on records, written as the store's queries are written: "TRUEPREDICATE", or one comparison
// "<field> <op> %@" (op one of ==, !=, <, <=, >, >=) with its value as the one argument. A Reference argument
// matches a reference field naming the same record (== and != only).
class Predicate {
public:
    Predicate(QString format, QVariantList arguments = {});

    [[nodiscard]] static Predicate always() { return Predicate(QStringLiteral("TRUEPREDICATE")); }

    [[nodiscard]] const QString& format() const { return format_; }
    [[nodiscard]] const QVariantList& arguments() const { return arguments_; }

    // Throws CloudException(invalidQuery) for a format outside the forms above. A comparison with a field the
    // record lacks, or of another type than the argument, is false.
    [[nodiscard]] bool evaluate(const Record& record) const;

    friend bool operator==(const Predicate&, const Predicate&) = default;

private:
    QString format_;
    QVariantList arguments_;
};

} // namespace platform::cloud
