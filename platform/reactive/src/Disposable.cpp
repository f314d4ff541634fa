#include <platform/reactive/Disposable.hpp>

#include <atomic>
#include <unordered_map>
#include <utility>

namespace platform::reactive {

struct Disposable::State {
    std::mutex mutex;
    std::function<void()> action;
    std::atomic<bool> disposed { false };
};

Disposable::Disposable()
    : state_(std::make_shared<State>())
{
}

Disposable::Disposable(std::shared_ptr<State> state)
    : state_(std::move(state))
{
}

Disposable Disposable::create(std::function<void()> action)
{
    auto state = std::make_shared<State>();
    state->action = std::move(action);
    return Disposable(std::move(state));
}

Disposable Disposable::empty()
{
    return Disposable();
}

void Disposable::dispose() const
{
    std::function<void()> action;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->disposed.exchange(true)) {
            return;
        }
        action = std::move(state_->action);
        state_->action = nullptr;
    }
    if (action) {
        action();
    }
}

bool Disposable::isDisposed() const
{
    return state_->disposed.load();
}

void Disposable::disposed(DisposeBag& bag) const
{
    bag.insert(*this);
}

DisposeBag::DisposeBag(DisposeBag&& other) noexcept
{
    std::lock_guard lock(other.mutex_);
    disposables_.swap(other.disposables_);
}

DisposeBag& DisposeBag::operator=(DisposeBag&& other) noexcept
{
    if (this == &other) {
        return *this;
    }
    std::vector<Disposable> taken;
    {
        std::lock_guard lock(other.mutex_);
        taken.swap(other.disposables_);
    }
    {
        std::lock_guard lock(mutex_);
        taken.swap(disposables_);
    }
    // What the bag held before is now in `taken`.
    for (const auto& disposable : taken) {
        disposable.dispose();
    }
    return *this;
}

DisposeBag::~DisposeBag()
{
    dispose();
}

void DisposeBag::insert(Disposable disposable)
{
    std::lock_guard lock(mutex_);
    disposables_.push_back(std::move(disposable));
}

void DisposeBag::dispose()
{
    std::vector<Disposable> taken;
    {
        std::lock_guard lock(mutex_);
        taken.swap(disposables_);
    }
    for (const auto& disposable : taken) {
        disposable.dispose();
    }
}

struct CompositeDisposable::State {
    std::mutex mutex;
    bool disposed = false;
    Key nextKey = 0;
    std::unordered_map<Key, Disposable> entries;
};

CompositeDisposable::CompositeDisposable()
    : state_(std::make_shared<State>())
{
}

CompositeDisposable::CompositeDisposable(std::shared_ptr<State> state)
    : state_(std::move(state))
{
}

std::optional<CompositeDisposable::Key> CompositeDisposable::add(Disposable disposable) const
{
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->disposed) {
            const Key key = state_->nextKey++;
            state_->entries.emplace(key, std::move(disposable));
            return key;
        }
    }
    disposable.dispose();
    return std::nullopt;
}

void CompositeDisposable::remove(Key key) const
{
    // The entry is destroyed outside the lock: its release may run arbitrary code.
    std::optional<Disposable> removed;
    std::lock_guard lock(state_->mutex);
    if (auto found = state_->entries.find(key); found != state_->entries.end()) {
        removed = std::move(found->second);
        state_->entries.erase(found);
    }
}

void CompositeDisposable::dispose() const
{
    std::unordered_map<Key, Disposable> taken;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->disposed) {
            return;
        }
        state_->disposed = true;
        taken.swap(state_->entries);
    }
    for (const auto& [key, disposable] : taken) {
        disposable.dispose();
    }
}

bool CompositeDisposable::isDisposed() const
{
    std::lock_guard lock(state_->mutex);
    return state_->disposed;
}

Disposable CompositeDisposable::asDisposable() const
{
    return Disposable::create([state = state_] { CompositeDisposable(state).dispose(); });
}

struct SerialDisposable::State {
    std::mutex mutex;
    bool disposed = false;
    std::optional<Disposable> current;
};

SerialDisposable::SerialDisposable()
    : state_(std::make_shared<State>())
{
}

SerialDisposable::SerialDisposable(std::shared_ptr<State> state)
    : state_(std::move(state))
{
}

void SerialDisposable::set(Disposable disposable) const
{
    std::optional<Disposable> previous;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->disposed) {
            previous = std::exchange(state_->current, std::move(disposable));
        } else {
            previous = std::move(disposable);
        }
    }
    if (previous) {
        previous->dispose();
    }
}

void SerialDisposable::dispose() const
{
    std::optional<Disposable> previous;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->disposed) {
            return;
        }
        state_->disposed = true;
        previous = std::exchange(state_->current, std::nullopt);
    }
    if (previous) {
        previous->dispose();
    }
}

bool SerialDisposable::isDisposed() const
{
    std::lock_guard lock(state_->mutex);
    return state_->disposed;
}

Disposable SerialDisposable::asDisposable() const
{
    return Disposable::create([state = state_] { SerialDisposable(state).dispose(); });
}

} // namespace platform::reactive
