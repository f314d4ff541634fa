#include <Model/PDFPageTick.hpp>

#include <Model/JsonDecoding.hpp>

namespace model {

namespace {
const QString tickKey = QStringLiteral("tick");
const QString pageIndexKey = QStringLiteral("pageIndex");
} // namespace

QJsonObject PDFPageTick::toJson() const
{
    return { { tickKey, static_cast<qint64>(tick) }, { pageIndexKey, static_cast<qint64>(pageIndex) } };
}

PDFPageTick PDFPageTick::fromJson(const QJsonObject& json)
{
    return { jsonInt64(json, tickKey), jsonInt64(json, pageIndexKey) };
}

} // namespace model
