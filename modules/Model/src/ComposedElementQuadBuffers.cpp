#include <Model/ComposedElementQuadBuffers.hpp>

#include <MetalGlobals/MetalGlobals.hpp>

namespace model {

namespace {

class GpuQuadBuffersFactory final : public QuadBuffersFactory {
public:
    std::shared_ptr<metal_globals::MetalQuadBuffers> defaultQuadBuffers() override
    {
        return metal_globals::MetalGlobals::shared().defaultQuadBuffers();
    }

    std::shared_ptr<metal_globals::MetalQuadBuffers> makeQuadBuffers(
        const platform::geometry::EdgeInsets& insets) override
    {
        return metal_globals::MetalQuadBuffers::create(*metal_globals::MetalGlobals::shared().device(), insets);
    }
};

} // namespace

std::shared_ptr<QuadBuffersFactory> QuadBuffersFactory::gpu()
{
    static const auto factory = std::make_shared<GpuQuadBuffersFactory>();
    return factory;
}

ComposedElementQuadBuffers::ComposedElementQuadBuffers(std::shared_ptr<metal_globals::MetalQuadBuffers> given)
    : buffers_(std::move(given))
{
}

ComposedElementQuadBuffers::ComposedElementQuadBuffers(
    std::optional<platform::geometry::EdgeInsets> cropInsets, std::shared_ptr<QuadBuffersFactory> factory)
    : cropInsets_(cropInsets)
    , factory_(factory ? std::move(factory) : QuadBuffersFactory::gpu())
{
}

std::shared_ptr<metal_globals::MetalQuadBuffers> ComposedElementQuadBuffers::get() const
{
    const std::lock_guard lock(mutex_);
    if (!buffers_) {
        if (cropInsets_) {
            buffers_ = factory_->makeQuadBuffers(*cropInsets_);
        }
        if (!buffers_) {
            buffers_ = factory_->defaultQuadBuffers();
        }
    }
    return buffers_;
}

bool ComposedElementQuadBuffers::isResolved() const
{
    const std::lock_guard lock(mutex_);
    return buffers_ != nullptr;
}

} // namespace model
