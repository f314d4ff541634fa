#pragma once

#include <QByteArray>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <mutex>
#include <optional>

namespace platform::settings {

// The application's user defaults: named values kept in an INI file. Reads are typed and tell a missing
// key (or a stored value of another kind) from a stored value, so callers can fall back to their own default.
// One instance may be used from several threads.
class UserDefaults {
public:
    // The application's own file: <XDG config>/<organisation>/<application>.ini.
    UserDefaults();
    // A private file, as tests use.
    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();

    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    // The process-wide defaults of the application; made on first use.
    static UserDefaults& standard();

    [[nodiscard]] bool contains(const QString& key) const;
    [[nodiscard]] std::optional<QString> string(const QString& key) const;
    [[nodiscard]] std::optional<bool> boolean(const QString& key) const;
    [[nodiscard]] std::optional<qint64> integer(const QString& key) const;
    [[nodiscard]] std::optional<double> real(const QString& key) const;
    [[nodiscard]] std::optional<QByteArray> data(const QString& key) const;
    // An array of strings; anything else stored under the key (one string, a number) reads as absent.
    [[nodiscard]] std::optional<QStringList> stringArray(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setBoolean(const QString& key, bool value);
    void setInteger(const QString& key, qint64 value);
    void setReal(const QString& key, double value);
    void setData(const QString& key, const QByteArray& value);
    void setStringArray(const QString& key, const QStringList& value);

    void remove(const QString& key);

    // Writes pending changes to the file and picks up changes other processes made. False when the file
    // could not be written or read; the values stay in memory either way.
    [[nodiscard]] bool synchronize();

    [[nodiscard]] QString filePath() const;

private:
    [[nodiscard]] std::optional<QVariant> stored(const QString& key) const;
    void store(const QString& key, const QVariant& value);

    mutable std::mutex mutex_;
    std::unique_ptr<QSettings> settings_;
};

} // namespace platform::settings
