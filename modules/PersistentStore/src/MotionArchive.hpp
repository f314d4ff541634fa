#pragma once

#include <Model/RenderingModel.hpp>

#include <QByteArray>

#include <memory>

// A layer's motion as a keyed archive of its dictionary form (type key "t": "segmented" or "keyframe").
namespace persistent_store::detail {

// renderingModelInvalid for a model of neither kind; archiver errors pass on.
[[nodiscard]] QByteArray archivedMotion(const model::RenderingModel& renderingModel);
// renderingModelDataInvalid (root not a dictionary with text keys), invalidRenderingModelType; errors of the
// unarchiver and of the model readers pass on. A segmented model read takes a fresh version stamp.
[[nodiscard]] std::shared_ptr<const model::RenderingModel> unarchivedMotion(const QByteArray& data);
// The archive with every node's scale multiplied by `factor`, or none when the archive holds no readable
// segmented model.
[[nodiscard]] std::shared_ptr<const model::RenderingModel> rescaledSegmentedMotion(const QByteArray& data, double factor);

} // namespace persistent_store::detail
