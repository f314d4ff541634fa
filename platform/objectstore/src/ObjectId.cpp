#include "platform/objectstore/ObjectId.hpp"

#include <QRegularExpression>

namespace platform::objectstore {

namespace {

const QString scheme = QStringLiteral("x-plumo-store://");

} // namespace

std::optional<QString> ObjectId::storeIdentifier() const
{
    if (temporary_) {
        return std::nullopt;
    }
    return storeIdentifier_;
}

QString ObjectId::uriRepresentation() const
{
    return scheme + storeIdentifier_ + u'/' + QString::fromStdString(entityName_) + u'/' + (temporary_ ? u't' : u'p')
        + QString::number(number_);
}

std::optional<ObjectId> ObjectId::fromUri(const QString& uri)
{
    static const QRegularExpression form(
        QStringLiteral("^x-plumo-store://([0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12})"
                       "/([A-Za-z_][A-Za-z0-9_]{0,99})/([pt])([1-9][0-9]{0,17})$"));
    const auto match = form.match(uri);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    bool ok = false;
    const std::int64_t number = match.captured(4).toLongLong(&ok);
    if (!ok) {
        return std::nullopt;
    }
    return ObjectId(match.captured(1).toUpper(), match.captured(2).toStdString(), number, match.captured(3) == u"t");
}

std::strong_ordering operator<=>(const ObjectId& a, const ObjectId& b)
{
    if (const int store = QString::compare(a.storeIdentifier_, b.storeIdentifier_); store != 0) {
        return store <=> 0;
    }
    if (a.temporary_ != b.temporary_) {
        return a.temporary_ ? std::strong_ordering::greater : std::strong_ordering::less;
    }
    if (const auto entity = a.entityName_ <=> b.entityName_; entity != 0) {
        return entity;
    }
    return a.number_ <=> b.number_;
}

void ObjectId::hash(platform::hashing::Hasher& hasher) const
{
    hasher.combine(storeIdentifier_.toStdString());
    hasher.combineAll(entityName_, number_, temporary_);
}

} // namespace platform::objectstore
