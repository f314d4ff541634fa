#pragma once

#include <QObject>
#include <QPointer>

#include <memory>
#include <vector>

class QShortcut;

namespace platform::ui {

struct PresentationRecord;

// Silences the shortcuts of the screens a presentation covers while it shows: a covered screen's window-wide
// shortcut would otherwise act unseen beneath it, or make the presented screen's own shortcut for the same keys
// ambiguous so that neither acts. Before each key is matched, every enabled shortcut of a covered screen is
// disabled, also one made or enabled while covered; when the presentation ends, those go back to enabled.
class ShortcutGate final : public QObject {
public:
    explicit ShortcutGate(std::weak_ptr<PresentationRecord> record);
    ~ShortcutGate() override;
    ShortcutGate(const ShortcutGate&) = delete;
    ShortcutGate& operator=(const ShortcutGate&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void silenceCovered();

    std::weak_ptr<PresentationRecord> record_;
    std::vector<QPointer<QShortcut>> silenced_;
};

} // namespace platform::ui
