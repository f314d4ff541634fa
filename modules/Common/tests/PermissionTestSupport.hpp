#pragma once

#include <Common/Alert.hpp>
#include <Common/CommonError.hpp>
#include <Common/PermissionAuthorizers.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/async/Promise.hpp>

#include <QMessageBox>
#include <QWidget>

#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace permission_test {

using namespace std::chrono_literals;

// Answers like the platform's authority would: a stored status per media type and a scripted prompt answer,
// optionally from another thread. Records what was read and asked.
class FakeMediaAuthorizer final : public common::MediaAuthorizer {
public:
    std::map<common::MediaType, common::MediaAuthorizationStatus> statuses;
    std::map<common::MediaType, bool> answers;
    bool answerOnAnotherThread = false;
    mutable std::vector<common::MediaType> statusReads;
    std::vector<common::MediaType> prompts;

    common::MediaAuthorizationStatus authorizationStatus(common::MediaType type) const override
    {
        statusReads.push_back(type);
        return statuses.at(type);
    }

    void requestAccess(common::MediaType type, std::function<void(bool)> answer) override
    {
        prompts.push_back(type);
        const bool granted = answers.at(type);
        if (answerOnAnotherThread) {
            std::thread([answer, granted] { answer(granted); }).detach();
        } else {
            answer(granted);
        }
    }
};

class FakePhotoLibraryAuthorizer final : public common::PhotoLibraryAuthorizer {
public:
    common::PhotoLibraryAuthorizationStatus status = common::PhotoLibraryAuthorizationStatus::notDetermined;
    common::PhotoLibraryAuthorizationStatus answer = common::PhotoLibraryAuthorizationStatus::authorized;
    int prompts = 0;

    common::PhotoLibraryAuthorizationStatus authorizationStatus() const override { return status; }
    void requestAuthorization(std::function<void(common::PhotoLibraryAuthorizationStatus)> reply) override
    {
        ++prompts;
        reply(answer);
    }
};

// A shown window that stands for the key window, and a settings opener that records what it opened.
struct FakeScreen {
    FakeScreen()
        : window(std::make_unique<QWidget>())
    {
        window->resize(400, 300);
        window->show();
    }

    common::AlertEnvironment environment(bool withSettings = true)
    {
        return { [window = window.get()] { return window; },
            withSettings ? std::optional(QUrl(QStringLiteral("settings:privacy"))) : std::nullopt,
            [this](const QUrl& url) { opened.push_back(url); } };
    }

    // The alert presented in the window, once it is there.
    QMessageBox* alert(std::chrono::milliseconds timeout = 2s) const
    {
        QMessageBox* found = nullptr;
        platform::async::MainQueue::runUntil(
            [&] {
                const auto boxes = window->findChildren<QMessageBox*>();
                found = boxes.isEmpty() ? nullptr : boxes.first();
                return found != nullptr && found->isVisible();
            },
            timeout);
        return found;
    }

    std::unique_ptr<QWidget> window;
    std::vector<QUrl> opened;
};

enum class Settled { pending, fulfilled, unauthorized, otherError };

inline Settled waitFor(const platform::async::Promise<void>& promise, std::chrono::milliseconds timeout = 2s)
{
    platform::async::MainQueue::runUntil([&] { return !promise.isPending(); }, timeout);
    auto result = std::make_shared<Settled>(Settled::pending);
    if (promise.isFulfilled()) {
        return Settled::fulfilled;
    }
    if (!promise.isRejected()) {
        return Settled::pending;
    }
    promise.catchError([result](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::system_error& failure) {
            *result = failure.code() == common::CommonError::unauthorized ? Settled::unauthorized : Settled::otherError;
        } catch (...) {
            *result = Settled::otherError;
        }
    });
    platform::async::MainQueue::runUntil([&] { return *result != Settled::pending; }, timeout);
    return *result;
}

} // namespace permission_test
