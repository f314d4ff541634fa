#pragma once

#include <Model/EnumHashing.hpp>

#include <platform/async/Promise.hpp>

#include <QUuid>

#include <map>
#include <memory>

namespace model {

// How much of a loadable's data is resident; hashed by case (EnumHashing.hpp).
enum class LoadStatus { notLoaded, lowResLoaded, fullResLoaded };

// What a load hands back: the loadable's id, and whether this load produced the data.
struct LoadResult {
    QUuid loadableId;
    bool didLoad = false;
};

// A unit of GPU data loaded on demand; shared by reference.
class Loadable {
public:
    virtual ~Loadable() = default;

    // Stable identifier under which providers and the load scheduler file the loadable.
    [[nodiscard]] virtual QUuid id() const = 0;
    [[nodiscard]] virtual LoadStatus loadStatus() const = 0;
    // A mark kept for the load scheduler (false on creation), which uses it to list each loadable once;
    // conformers never read it themselves.
    [[nodiscard]] virtual bool flag() const = 0;
    virtual void setFlag(bool flag) = 0;
    // Starts loading on the promise queue. The status moves to lowResLoaded or fullResLoaded (by the argument)
    // when the load starts; conformers without a low-resolution form ignore the argument. Fulfilled with the
    // loadable's id and didLoad true; rejected with the conformer's error.
    virtual platform::async::Promise<LoadResult> load(bool lowResolution) = 0;
    // Loads on the calling thread; throws the conformer's error.
    virtual void loadSync() = 0;
    // Drops the loaded data; the status becomes notLoaded.
    virtual void unload() = 0;
    // A loadable of the same source and id whose data is loaded: the receiver itself when it is already fully
    // loaded, otherwise a new object, fulfilled at once when it shares the receiver's loaded data.
    virtual platform::async::Promise<std::shared_ptr<Loadable>> loadedCopy() = 0;
};

// Loadables by id.
using LoadableMap = std::map<QUuid, std::shared_ptr<Loadable>>;

} // namespace model
