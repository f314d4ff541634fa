#include <ComposerViewModel/ViewModelClock.hpp>

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace composer_view_model {

namespace {

class MainQueueClock final : public ViewModelClock {
public:
    double now() const override
    {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }

    platform::reactive::Disposable after(std::chrono::nanoseconds delay, std::function<void()> work) override
    {
        return start(delay, true, std::move(work));
    }

    platform::reactive::Disposable every(std::chrono::nanoseconds period, std::function<void()> work) override
    {
        return start(period, false, std::move(work));
    }

private:
    static platform::reactive::Disposable start(
        std::chrono::nanoseconds interval, bool once, std::function<void()> work)
    {
        // The timer lives until it is disposed (or has fired once): dropping the handle does not stop it. The
        // application owns it, so one still running when the program ends (an animation of an editor already
        // closed) goes with the application, and with it what its work holds.
        auto* timer = new QTimer(QCoreApplication::instance());
        timer->setTimerType(Qt::PreciseTimer);
        timer->setSingleShot(once);
        timer->setInterval(std::chrono::duration_cast<std::chrono::milliseconds>(interval));
        const QPointer<QTimer> guarded(timer);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, once, work = std::move(work)] {
            if (once) {
                timer->deleteLater();
            }
            work();
        });
        timer->start();
        return platform::reactive::Disposable::create([guarded] {
            if (guarded) {
                guarded->stop();
                guarded->deleteLater();
            }
        });
    }
};

} // namespace

std::shared_ptr<ViewModelClock> mainQueueClock()
{
    return std::make_shared<MainQueueClock>();
}

} // namespace composer_view_model
