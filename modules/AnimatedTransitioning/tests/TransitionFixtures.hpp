#pragma once

#include <LoadedPictureLayer.hpp>

#include <Model/ComposedElement.hpp>
#include <Model/RenderContext.hpp>
#include <RenderingModel/SegmentedRenderingModel.hpp>

#include <QImage>

#include <memory>

namespace transition_test {

inline std::shared_ptr<const model::RenderingModel> stillAtOrigin()
{
    return std::make_shared<rendering_model::SegmentedRenderingModel>(1, QTransform(), QPointF(0, 0));
}

// A loaded image layer of one colour, size × size with its origin at the top left, still at the origin.
inline model::ComposedElement colourLayer(QColor colour, int size = 40)
{
    QImage picture(size, size, QImage::Format_RGBA8888);
    picture.fill(colour);
    return worker::testing::loadedPictureLayer(picture, QRectF(0, 0, size, size), stillAtOrigin());
}

// Draws nothing: its renderer is none.
class BlankWorker final : public model::Worker {
public:
    QUuid id() const override { return id_; }
    std::vector<QUuid> loadableIds() const override { return {}; }
    void composedLoadables(
        const std::optional<QUuid>&, std::vector<model::ComposedLoadable>&, double, double) const override
    {
    }
    void addLoadables(double, model::LoadableMap&) const override { }
    std::shared_ptr<metal_globals::MetalRenderer> render(const model::RenderContext&) override
    {
        ++renders;
        return nullptr;
    }
    int renders = 0;

private:
    QUuid id_ = QUuid::createUuid();
};

inline model::ComposedElement blankLayer(std::shared_ptr<BlankWorker> worker)
{
    const model::ImageElement element(QUuid::createUuid(), QRectF(0, 0, 10, 10));
    return model::ComposedElement(1, std::nullopt, std::nullopt, element, QUuid::createUuid(), false, 0, nullptr,
        nullptr, stillAtOrigin(), 0, std::nullopt, 0, std::move(worker));
}

} // namespace transition_test
