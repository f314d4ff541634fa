#pragma once

#include <platform/ui/GestureRecognizer.hpp>

#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <map>
#include <memory>
#include <vector>

namespace platform::ui {

// Feeds the recognizers from the application's input events. A touch sequence (from the first touch down
// to the moment every recognizer of it has settled) has one arena: the recognizers of the view the
// sequence started in and of that view's ancestors. The router also holds back the view's events while a
// recognizer delays them, and cancels them when a recognizer that cancels touches recognizes.
class GestureRouter : public QObject {
public:
    static GestureRouter& shared();

    void attach(GestureRecognizer* recognizer, QWidget* view);
    void detach(GestureRecognizer* recognizer);
    std::vector<GestureRecognizer*> recognizersOf(const QWidget* view) const;

    // Called by recognizers.
    bool isParticipating(const GestureRecognizer* recognizer) const;
    void recognized(GestureRecognizer* recognizer);
    void failed(GestureRecognizer* recognizer);
    std::vector<GestureRecognizer*> arenaMembers() const;
    void settleLater();
    // While a recognizer reports its recognition, the arena is not closed under it: its handlers still see
    // the state they are told of.
    void deferSettling();
    void resumeSettling();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GestureRouter();

    struct Arena {
        QPointer<QWidget> hitView;
        std::vector<QPointer<GestureRecognizer>> members;
        std::vector<std::unique_ptr<QEvent>> withheld;
        bool withholding = false;
        bool cancelled = false;
        bool viewReceivedEvents = false;
        int touchesDown = 0;
    };

    bool handleMouse(QWidget* receiver, QEvent* event);
    bool handleTouch(QWidget* receiver, QEvent* event);
    bool handleTablet(QWidget* receiver, QEvent* event);
    bool handleZoom(QWidget* receiver, QEvent* event);
    bool handleKey(QEvent* event);

    void openArena(QWidget* receiver);
    void feed(QEvent::Type phase, const std::vector<Touch>& touches);
    // What happens to the view's own copy of the event: true when it is held back or swallowed.
    bool decideDelivery(QWidget* receiver, QEvent* event);
    bool anyDelaying() const;
    void replayWithheld();
    void cancelViewTouches();
    void settle();
    bool isDuplicate(QEvent* event, const std::vector<Touch>& touches);

    std::map<QWidget*, std::vector<QPointer<GestureRecognizer>>> byView_;
    std::unique_ptr<Arena> arena_;
    bool forwarding_ = false;
    bool settling_ = false;
    int settlingDeferrals_ = 0;
    bool settleDeferred_ = false;
    // The identity of the last input event handled, to skip the copies Qt sends to parent widgets.
    struct EventKey {
        int type = 0;
        quint64 timestamp = 0;
        std::vector<QPointF> positions;
        bool operator==(const EventKey&) const = default;
    };
    EventKey lastEvent_;
    std::map<int, Touch> downTouches_;
    // The recognizer a touch-less pinch goes to, and the timer that ends a wheel pinch.
    QPointer<GestureRecognizer> zoomTarget_;
    QTimer wheelEnd_;
    QPointF lastWheelPosition_;
};

} // namespace platform::ui
