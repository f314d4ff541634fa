#include "platform/settings/UserDefaults.hpp"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>

namespace platform::settings {
namespace {

// An INI file keeps every scalar as text, and values read back after a relaunch arrive as strings. Scalars are
// therefore stored as their text form at once, so that a value reads the same before and after a relaunch.
std::optional<QString> textOf(const std::optional<QVariant>& value)
{
    if (!value || value->typeId() != QMetaType::QString) {
        return std::nullopt;
    }
    return value->toString();
}

} // namespace

UserDefaults::UserDefaults()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
        QCoreApplication::organizationName(), QCoreApplication::applicationName()))
{
}

UserDefaults::UserDefaults(const QString& filePath)
    : settings_(std::make_unique<QSettings>(filePath, QSettings::IniFormat))
{
}

UserDefaults::~UserDefaults() = default;

UserDefaults& UserDefaults::standard()
{
    static UserDefaults defaults;
    return defaults;
}

std::optional<QVariant> UserDefaults::stored(const QString& key) const
{
    const std::lock_guard lock(mutex_);
    QVariant value = settings_->value(key);
    if (!value.isValid()) {
        return std::nullopt;
    }
    return value;
}

void UserDefaults::store(const QString& key, const QVariant& value)
{
    const std::lock_guard lock(mutex_);
    settings_->setValue(key, value);
}

bool UserDefaults::contains(const QString& key) const
{
    const std::lock_guard lock(mutex_);
    return settings_->contains(key);
}

std::optional<QString> UserDefaults::string(const QString& key) const
{
    return textOf(stored(key));
}

std::optional<bool> UserDefaults::boolean(const QString& key) const
{
    const auto text = textOf(stored(key));
    if (text == QLatin1String("true")) {
        return true;
    }
    if (text == QLatin1String("false")) {
        return false;
    }
    return std::nullopt;
}

std::optional<qint64> UserDefaults::integer(const QString& key) const
{
    const auto text = textOf(stored(key));
    bool ok = false;
    const qint64 number = text ? text->toLongLong(&ok) : 0;
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

std::optional<double> UserDefaults::real(const QString& key) const
{
    const auto text = textOf(stored(key));
    bool ok = false;
    const double number = text ? text->toDouble(&ok) : 0.0;
    return ok ? std::optional<double>(number) : std::nullopt;
}

std::optional<QByteArray> UserDefaults::data(const QString& key) const
{
    const auto value = stored(key);
    if (!value || value->typeId() != QMetaType::QByteArray) {
        return std::nullopt;
    }
    return value->toByteArray();
}

// Arrays are kept as JSON text in a byte array: INI text cannot tell a one-element list from a string.
std::optional<QStringList> UserDefaults::stringArray(const QString& key) const
{
    const auto bytes = data(key);
    if (!bytes) {
        return std::nullopt;
    }
    const QJsonDocument document = QJsonDocument::fromJson(*bytes);
    if (!document.isArray()) {
        return std::nullopt;
    }
    QStringList strings;
    for (const auto& element : document.array()) {
        if (!element.isString()) {
            return std::nullopt;
        }
        strings.append(element.toString());
    }
    return strings;
}

void UserDefaults::setStringArray(const QString& key, const QStringList& value)
{
    store(key, QJsonDocument(QJsonArray::fromStringList(value)).toJson(QJsonDocument::Compact));
}

void UserDefaults::setString(const QString& key, const QString& value)
{
    store(key, value);
}

void UserDefaults::setBoolean(const QString& key, bool value)
{
    store(key, value ? QStringLiteral("true") : QStringLiteral("false"));
}

void UserDefaults::setInteger(const QString& key, qint64 value)
{
    store(key, QString::number(value));
}

void UserDefaults::setReal(const QString& key, double value)
{
    // 17 significant digits give back the same double.
    store(key, QString::number(value, 'g', 17));
}

void UserDefaults::setData(const QString& key, const QByteArray& value)
{
    store(key, value);
}

void UserDefaults::remove(const QString& key)
{
    const std::lock_guard lock(mutex_);
    settings_->remove(key);
}

bool UserDefaults::synchronize()
{
    const std::lock_guard lock(mutex_);
    settings_->sync();
    return settings_->status() == QSettings::NoError;
}

QString UserDefaults::filePath() const
{
    const std::lock_guard lock(mutex_);
    return settings_->fileName();
}

} // namespace platform::settings
