#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace platform::reactive {

class DisposeBag;

// A handle to a subscription or any other resource that can be released once. Copies share the same
// resource; disposing any copy disposes all. The release action runs at most once, outside any lock.
class Disposable {
public:
    Disposable();

    static Disposable create(std::function<void()> action);
    static Disposable empty();

    void dispose() const;
    bool isDisposed() const;

    // Hands the disposable to a bag that disposes it when the bag goes.
    void disposed(DisposeBag& bag) const;

private:
    struct State;
    explicit Disposable(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

// Disposes everything it holds when it is destroyed (or when dispose() is called). Assigning a new bag
// disposes what the old one held.
class DisposeBag {
public:
    DisposeBag() = default;
    DisposeBag(const DisposeBag&) = delete;
    DisposeBag& operator=(const DisposeBag&) = delete;
    DisposeBag(DisposeBag&& other) noexcept;
    DisposeBag& operator=(DisposeBag&& other) noexcept;
    ~DisposeBag();

    void insert(Disposable disposable);
    // Disposes what the bag holds now; the bag stays usable for new entries.
    void dispose();

private:
    std::mutex mutex_;
    std::vector<Disposable> disposables_;
};

// A group of disposables that can grow and shrink; once disposed, anything added is disposed at once.
class CompositeDisposable {
public:
    using Key = std::uint64_t;

    CompositeDisposable();

    // Returns a key for remove(), or nothing when the composite is already disposed.
    std::optional<Key> add(Disposable disposable) const;
    // Forgets the entry without disposing it.
    void remove(Key key) const;
    void dispose() const;
    bool isDisposed() const;
    Disposable asDisposable() const;

private:
    struct State;
    explicit CompositeDisposable(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

// Holds one disposable at a time: setting a new one disposes the previous; once disposed, anything set is
// disposed at once.
class SerialDisposable {
public:
    SerialDisposable();

    void set(Disposable disposable) const;
    void dispose() const;
    bool isDisposed() const;
    Disposable asDisposable() const;

private:
    struct State;
    explicit SerialDisposable(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

} // namespace platform::reactive
