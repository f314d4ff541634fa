#include <AppSettingsView/SettingsTexts.hpp>

#include <QStringList>

namespace app_settings_view {

QString versionText(const std::optional<QString>& version, const std::optional<QString>& build)
{
    if (!version || !build) {
        return {};
    }
    const QStringList pieces = build->split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (pieces.isEmpty()) {
        return {};
    }
    return QStringLiteral("v %1 (%2)").arg(*version, pieces.last());
}

QString videoFormatRowText(model::VideoFileFormat format)
{
    return model::shortLabel(format);
}

QString videoFormatOptionText(model::VideoFileFormat format)
{
    return model::longLabel(format);
}

QString pathingRowText(model::PathingPermission permission)
{
    switch (permission) {
    case model::PathingPermission::none:
        return QStringLiteral("Disabled");
    case model::PathingPermission::animationAndText:
        return QStringLiteral("Enabled for animation & text");
    case model::PathingPermission::all:
        return QStringLiteral("Enabled for all elements");
    }
    return {};
}

QString pathingOptionText(model::PathingPermission permission)
{
    switch (permission) {
    case model::PathingPermission::none:
        return QStringLiteral("Disable");
    case model::PathingPermission::animationAndText:
        return QStringLiteral("Enable for animation & text");
    case model::PathingPermission::all:
        return QStringLiteral("Enable for all elements");
    }
    return {};
}

} // namespace app_settings_view
