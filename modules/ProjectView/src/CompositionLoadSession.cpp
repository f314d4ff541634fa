#include "ProjectView/CompositionLoadSession.hpp"

#include <platform/errors/ExceptionMessage.hpp>

#include <cstdio>
#include <string>

namespace project_view {

struct CompositionLoadSession::State {
    std::shared_ptr<common::Canceler> canceler;
};

CompositionLoadSession::CompositionLoadSession()
    : state_(std::make_shared<State>())
{
}

CompositionLoadSession::~CompositionLoadSession()
{
    cancel();
}

void CompositionLoadSession::start(const Load& load, Applied applied, Failed failed)
{
    cancel();
    auto canceler = std::make_shared<common::Canceler>();
    state_->canceler = canceler;
    const std::weak_ptr<State> weakState = state_;
    // Current: the session still exists and this load holds its canceler.
    const auto isCurrent = [weakState, canceler] {
        const auto state = weakState.lock();
        return state && state->canceler == canceler && !canceler->canceled();
    };
    const auto finish = [weakState, canceler] {
        const auto state = weakState.lock();
        if (state && state->canceler == canceler) {
            state->canceler.reset();
        }
    };
    load(canceler)
        .then([isCurrent, finish, applied = std::move(applied)] {
            const bool current = isCurrent();
            finish();
            if (current && applied) {
                applied();
            }
        })
        .catchError([isCurrent, finish, failed = std::move(failed)](std::exception_ptr error) {
            std::fprintf(stderr, "%s\n", platform::errors::messageOrUnknown(error).c_str());
            const bool current = isCurrent();
            finish();
            if (current && failed) {
                failed(error);
            }
        });
}

void CompositionLoadSession::cancel()
{
    if (state_->canceler) {
        state_->canceler->cancel();
        state_->canceler.reset();
    }
}

bool CompositionLoadSession::isLoading() const
{
    return state_->canceler != nullptr;
}

std::shared_ptr<common::Canceler> CompositionLoadSession::currentCanceler() const
{
    return state_->canceler;
}

} // namespace project_view
