#include "PackageNames.hpp"

namespace corvale::names {

namespace {

constexpr qsizetype maximumBaseNameBytes = 200;

bool isControl(QChar character)
{
    return character.category() == QChar::Other_Control;
}

} // namespace

QString uuidText(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString maskEntryName(const QUuid& layerId)
{
    return uuidText(layerId) + QStringLiteral(".PNG");
}

QString exportBaseName(const std::optional<QString>& filename)
{
    const QString fallback = QStringLiteral("project");
    if (!filename) {
        return fallback;
    }
    QString name = filename->section(QLatin1Char('/'), -1);
    name.removeIf(isControl);
    // Cut whole characters until the UTF-8 form fits.
    while (name.toUtf8().size() > maximumBaseNameBytes) {
        name.chop(name.size() >= 2 && name.at(name.size() - 1).isLowSurrogate() ? 2 : 1);
    }
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")) {
        return fallback;
    }
    return name;
}

QString pathExtension(const QString& name)
{
    const QString last = name.section(QLatin1Char('/'), -1);
    const qsizetype dot = last.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : last.mid(dot + 1);
}

UniqueEntryNames::UniqueEntryNames(std::set<QString> reserved)
    : taken_(std::move(reserved))
{
}

QString UniqueEntryNames::claim(const QString& wanted)
{
    QString name = wanted;
    const qsizetype dot = wanted.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot <= 0 ? wanted : wanted.left(dot);
    const QString extension = dot <= 0 ? QString() : wanted.mid(dot);
    for (int counter = 2; taken_.contains(name); ++counter) {
        name = stem + QLatin1Char('-') + QString::number(counter) + extension;
    }
    taken_.insert(name);
    return name;
}

} // namespace corvale::names
