#pragma once

#include <Worker/WorkerServices.hpp>

#include <Codable/ElementKindDispatch.hpp>
#include <Model/ComposableElementWrapper.hpp>
#include <Model/Drawing.hpp>
#include <Model/Worker.hpp>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace worker {

using WorkerFactory = std::function<std::shared_ptr<model::Worker>(const model::ComposableElementWrapper&)>;

// The one place that switches over the element kinds to make workers. The composition's worker wraps the
// composition itself (its id is the composition's); every other worker gets a fresh random id, never the
// element's, and starts unloaded. PDF and drawing-sequence workers need their stored sources (given or installed);
// without them a factory given for the kind makes the worker, and asking for a kind that has neither throws
// ElementKindDispatchException(noWorkerFactory).
class WorkerDispatch final : public codable::ElementKindDispatch {
public:
    explicit WorkerDispatch(
        WorkerServices services = {}, std::map<model::ComposableElementWrapper::Kind, WorkerFactory> factories = {});

    // The application's dispatch over the installed stored sources, made once: every screen, the packages, the
    // tutorials and the thumbnails make their workers through it, so none can be wired differently.
    [[nodiscard]] static const std::shared_ptr<const WorkerDispatch>& shared();

    [[nodiscard]] std::shared_ptr<model::Worker> makeWorker(
        const model::ComposableElementWrapper& element) const override;
    void setPersonSegmentationEnabled(model::Worker& worker, bool enabled) const override;

    [[nodiscard]] const WorkerServices& services() const { return services_; }

private:
    WorkerServices services_;
    std::map<model::ComposableElementWrapper::Kind, WorkerFactory> factories_;
};

// Every drawing reachable from the element in depth-first layer order: a sequence's drawings, a composition's
// layers' (nested to any depth); nothing for the other kinds.
void appendDrawings(const model::ComposableElementWrapper& element, std::vector<model::Drawing>& drawings);

// The reachable drawings by id; the first found wins when an id repeats.
[[nodiscard]] std::map<QUuid, model::Drawing> drawingsByID(const model::ComposableElementWrapper& element);

} // namespace worker
