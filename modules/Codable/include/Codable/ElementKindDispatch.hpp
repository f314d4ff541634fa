#pragma once

#include <Model/ComposableElementWrapper.hpp>
#include <Model/Worker.hpp>

#include <memory>

namespace codable {

// What the layer reader needs of the element workers: a new worker for an element it has just read, and the
// person-segmentation switch of the workers that have one. The workers module implements it; readers take it
// by reference so that reading needs no GPU.
class ElementKindDispatch {
public:
    virtual ~ElementKindDispatch() = default;

    // A new worker for the element: the composition's own worker for a nested composition, a new worker object of
    // the element's kind otherwise. Never fails.
    [[nodiscard]] virtual std::shared_ptr<model::Worker> makeWorker(
        const model::ComposableElementWrapper& element) const = 0;

    // Sets the switch when the worker offers person segmentation (camera and video workers); other workers are
    // left as they are.
    virtual void setPersonSegmentationEnabled(model::Worker& worker, bool enabled) const = 0;
};

} // namespace codable
