#pragma once

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace app_feature {

// The type of the activity in which the window records its open screens.
inline constexpr QLatin1StringView mainActivityType { "com.plumo.ZQCyclora.mainActivity" };

// What a window hands over to be restored at the next start: its type and the entries the screens wrote. The
// document's URI is a QUrl, flags are bools, texts are QStrings.
struct UserActivity {
    QString activityType = QString(mainActivityType);
    std::optional<QVariantMap> userInfo;
    // Never handed to another device.
    bool isEligibleForHandoff = false;

    // JSON: {"activityType": …, "userInfo": {…}}; the URI is written as its text.
    [[nodiscard]] QByteArray toJson() const;
    // None for bytes that are not such a JSON object; entries of other types are kept as they are, and the
    // URI's text comes back as a QUrl.
    [[nodiscard]] static std::optional<UserActivity> fromJson(const QByteArray& bytes);
};

} // namespace app_feature
