#pragma once

#include <Record/RecordAndCaptureClient.hpp>

#include <platform/reactive/Disposable.hpp>

#include <cstdio>
#include <exception>
#include <memory>

namespace record {

// Calls `end` on the recording when its host is destroyed, if the recording still lives then. A recording that
// waits on its host's screen (a preview left open, a countdown) would otherwise wait for ever, and its chain of
// steps, which holds it, would keep it and its screens alive. Heard from the host's destructor, which nothing may
// leave by an exception.
template <typename Recording>
void endWithHost(const RecordAndCaptureClient& host, const std::shared_ptr<Recording>& recording,
    void (Recording::*end)(), platform::reactive::DisposeBag& bag)
{
    host.goingAwayObservable()
        .subscribe([weak = std::weak_ptr<Recording>(recording), end](platform::reactive::Unit) {
            try {
                if (const auto alive = weak.lock()) {
                    ((*alive).*end)();
                }
            } catch (const std::exception& error) {
                std::fprintf(stderr, "Ending a recording with its host: %s\n", error.what());
            }
        })
        .disposed(bag);
}

} // namespace record
