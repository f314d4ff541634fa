#include <HelpView/HelpSettings.hpp>

#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>

#include <platform/settings/UserDefaults.hpp>

#include <QDebug>

namespace help_view {
namespace {

const QString indicatorKey = QStringLiteral("isNewTutorialIndicatorVisible");
const QString completedKey = QStringLiteral("completedTutorialIds");

} // namespace

HelpSettings::HelpSettings(platform::settings::UserDefaults& defaults, common::NotificationCenter& center)
    : defaults_(defaults)
    , center_(center)
{
    isNewTutorialIndicatorVisible_ = defaults_.boolean(indicatorKey).value_or(true);
    if (const auto ids = defaults_.stringArray(completedKey)) {
        completedTutorialIds_ = QSet<QString>(ids->begin(), ids->end());
    }
}

HelpSettings& HelpSettings::shared()
{
    static HelpSettings settings(
        platform::settings::UserDefaults::standard(), common::NotificationCenter::defaultCenter());
    return settings;
}

void HelpSettings::setNewTutorialIndicatorVisible(bool visible)
{
    if (visible == isNewTutorialIndicatorVisible_) {
        return;
    }
    isNewTutorialIndicatorVisible_ = visible;
    defaults_.setBoolean(indicatorKey, visible);
    if (!defaults_.synchronize()) {
        qWarning() << "HelpSettings: the user defaults could not be written";
    }
    center_.post(common::NotificationName::tutorialIndicatorVisible, this,
        { { common::tutorialIndicatorVisibleKey.toString(), QVariant(visible) } });
}

bool HelpSettings::isTutorialCompleted(const QString& tutorialId) const
{
    return completedTutorialIds_.contains(tutorialId);
}

void HelpSettings::setTutorial(const QString& tutorialId, bool completed)
{
    if (completed) {
        completedTutorialIds_.insert(tutorialId);
    } else {
        completedTutorialIds_.remove(tutorialId);
    }
    defaults_.setStringArray(completedKey, QStringList(completedTutorialIds_.begin(), completedTutorialIds_.end()));
    if (!defaults_.synchronize()) {
        qWarning() << "HelpSettings: the user defaults could not be written";
    }
}

} // namespace help_view
