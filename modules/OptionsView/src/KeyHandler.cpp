#include <OptionsView/KeyHandler.hpp>

#include <QKeyEvent>
#include <QWidget>

namespace options_view {

namespace {

class KeyFilter final : public QObject {
public:
    KeyFilter(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers, std::function<void()> action)
        : QObject(view)
        , key_(key)
        , modifiers_(modifiers)
        , action_(std::move(action))
    {
        view->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == parent() && event->type() == QEvent::KeyPress) {
            const auto* press = static_cast<QKeyEvent*>(event);
            if (press->key() == key_ && press->modifiers() == modifiers_) {
                action_();
                return true;
            }
        }
        return false;
    }

private:
    Qt::Key key_;
    Qt::KeyboardModifiers modifiers_;
    std::function<void()> action_;
};

} // namespace

void handleKey(QWidget* view, Qt::Key key, Qt::KeyboardModifiers modifiers, std::function<void()> action)
{
    new KeyFilter(view, key, modifiers, std::move(action));
}

} // namespace options_view
