#include "HostCountdown.hpp"

namespace record {

using platform::async::Promise;

Promise<void> countDownOnHost(RecordAndCaptureClient& host,
    const std::shared_ptr<CountdownToolbarViewController>& toolbar, const QString& message, int seconds,
    bool showsStopButton)
{
    toolbar->countdownView()->setMessage(message);
    toolbar->countdownView()->setValue(seconds);
    toolbar->countdownView()->show();
    return host.showToolbar(toolbar).then([toolbar, seconds, showsStopButton] {
        auto [counted, resolver] = Promise<void>::pending();
        toolbar->countdown(resolver, seconds, toolbar->cancelButtonObservable(), showsStopButton);
        return counted;
    });
}

} // namespace record
