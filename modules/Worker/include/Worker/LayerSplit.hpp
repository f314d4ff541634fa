#pragma once

#include <Codable/ElementKindDispatch.hpp>
#include <Model/ComposedElement.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <tuple>

namespace worker {

// Gives the second piece of a split its own stored element where the element's records belong to one layer
// (texts and drawing sequences). The split itself stays a pure function; this is its only way to the store.
class SplitElementStore {
public:
    virtual ~SplitElementStore() = default;
    // A copy of the layer's element with new identifiers, already stored; none when the store fails.
    [[nodiscard]] virtual std::optional<model::ComposableElementWrapper> storedCopy(
        const model::ComposedElement& layer, std::int64_t localTick)
        = 0;
};

// Runs the insertion on the main queue (waiting there when called from another thread) and remembers each copy
// by layer, element and tick, so that an editor action computed again for the same split stores nothing twice.
// A failed insertion is not remembered and is tried again. A copy whose split is undone stays in the store until
// the orphan clean-up removes it.
class MainQueueSplitElementStore final : public SplitElementStore {
public:
    // Duplicates the element with new identifiers and stores the copy; throws when the store fails.
    using Insert = std::function<model::ComposableElementWrapper(const model::ComposedElement& layer)>;

    explicit MainQueueSplitElementStore(Insert insert);

    [[nodiscard]] std::optional<model::ComposableElementWrapper> storedCopy(
        const model::ComposedElement& layer, std::int64_t localTick) override;

private:
    Insert insert_;
    // Main queue only.
    std::map<std::tuple<QUuid, QUuid, std::int64_t>, model::ComposableElementWrapper> copies_;
};

struct SplitPieces {
    model::ComposedElement first;
    model::ComposedElement second;
};

// The layer cut in two at a local tick strictly inside its segmented motion. The first piece is the layer with the
// motion's first part (same id, element and worker). The second starts at the cut with the rest of the motion, a
// new id and store identifier, the same row, key, crop, quad buffers and tool settings, a new mask loadable over
// the same mask, and a new worker from the dispatch; a video continues its timeline (trim grows by the tick),
// any other content starts again from its beginning (trim 0). Texts and drawing sequences take a stored copy of
// their element from `store`; the other kinds share theirs. None when the cut does not apply, the store fails
// or the dispatch cannot make the second piece's worker.
[[nodiscard]] std::optional<SplitPieces> splitting(const model::ComposedElement& layer, std::int64_t localTick,
    const codable::ElementKindDispatch& dispatch, SplitElementStore& store);

// A new mask loadable over the same file, size and texture, filed under `id`; null for none.
[[nodiscard]] std::shared_ptr<model::MaskLoadable> copyingMask(
    const std::shared_ptr<model::MaskLoadable>& mask, const QUuid& id);

} // namespace worker
