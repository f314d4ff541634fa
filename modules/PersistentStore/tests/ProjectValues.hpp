#pragma once

#include <PersistentStore/RecordInputs.hpp>

#include <Model/CompositionDocument.hpp>
#include <Model/TextElement.hpp>

#include <QUuid>

#include <memory>

namespace persistent_store_test {

// A segmented motion of two nodes (the first with a curved path); each call makes a model with a new stamp.
[[nodiscard]] std::shared_ptr<const model::RenderingModel> segmentedMotion(double x = 10);
// A keyframe motion of two keyframes.
[[nodiscard]] std::shared_ptr<const model::RenderingModel> keyframeMotion(double x = 10);

[[nodiscard]] model::ComposedElement layerOf(model::ComposableElementWrapper element, std::int64_t layerIndex,
    std::shared_ptr<const model::RenderingModel> motion = nullptr, QUuid id = QUuid::createUuid());
[[nodiscard]] model::ComposedElement imageLayer(std::int64_t layerIndex, QUuid id = QUuid::createUuid());
[[nodiscard]] model::TextElement textElementValue();
[[nodiscard]] model::Composition compositionOf(std::vector<model::ComposedElement> layers, QUuid id = QUuid::createUuid());
// A project with default settings around the composition.
[[nodiscard]] model::CompositionDocument documentOf(model::Composition composition);
// A project with one layer of each element kind (a camera twice, and a nested composition with an image).
[[nodiscard]] model::CompositionDocument everyKindProject();

[[nodiscard]] persistent_store::DrawingStoreDataProvider emptyDrawingData();
// Locators for every image, PDF and video element of the composition, nested ones included.
[[nodiscard]] persistent_store::RecordCreationInputs inputsFor(const model::Composition& composition);

} // namespace persistent_store_test
