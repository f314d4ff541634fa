#pragma once

#include <QSet>
#include <QString>

namespace platform::settings {
class UserDefaults;
}

namespace common {
class NotificationCenter;
}

namespace help_view {

// The help system's lasting state: which tutorials the user completed and whether the new-tutorial indicator
// shows. Read from the user defaults once, written at every change. Main thread.
class HelpSettings {
public:
    HelpSettings(platform::settings::UserDefaults& defaults, common::NotificationCenter& center);
    HelpSettings(const HelpSettings&) = delete;
    HelpSettings& operator=(const HelpSettings&) = delete;

    // Over the standard user defaults and the default notification centre.
    static HelpSettings& shared();

    [[nodiscard]] bool isNewTutorialIndicatorVisible() const { return isNewTutorialIndicatorVisible_; }
    // A change is written, synchronised and posted as "com.plumo.tutorialIndicatorVisible" with the new
    // value under "tutorialIndicatorVisible"; the same value does nothing.
    void setNewTutorialIndicatorVisible(bool visible);

    [[nodiscard]] bool isTutorialCompleted(const QString& tutorialId) const;
    [[nodiscard]] const QSet<QString>& completedTutorialIds() const { return completedTutorialIds_; }
    // Marks or unmarks one tutorial and writes the whole set.
    void setTutorial(const QString& tutorialId, bool completed);

private:
    platform::settings::UserDefaults& defaults_;
    common::NotificationCenter& center_;
    QSet<QString> completedTutorialIds_;
    bool isNewTutorialIndicatorVisible_ = true;
};

} // namespace help_view
