#pragma once

#include <Record/CountdownToolbarViewController.hpp>
#include <Record/RecordAndCaptureClient.hpp>

#include <platform/async/Promise.hpp>

#include <QString>

#include <memory>

namespace record {

// Shows the countdown toolbar on the host with `message` over the first number, then counts `seconds` down.
// Fulfilled after a full count (with the stop button in Cancel's place when `showsStopButton`); rejected with
// countdownCanceled when Cancel cuts it.
[[nodiscard]] platform::async::Promise<void> countDownOnHost(RecordAndCaptureClient& host,
    const std::shared_ptr<CountdownToolbarViewController>& toolbar, const QString& message, int seconds,
    bool showsStopButton);

} // namespace record
