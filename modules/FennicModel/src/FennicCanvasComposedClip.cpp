#include <FennicModel/FennicCanvasComposedClip.hpp>
#include <FennicModel/FennicComposition.hpp>

#include <platform/archive/KeyedUnarchiver.hpp>

namespace fennic_model {

FennicCanvasComposedClip::FennicCanvasComposedClip(QString guid, std::int64_t startTick, std::int64_t layerIndex,
    std::shared_ptr<const FennicMutableKeyframeRenderingModel> renderingModel)
    : guid_(std::move(guid))
    , startTick_(startTick)
    , layerIndex_(layerIndex)
    , renderingModel_(std::move(renderingModel))
{
}

std::int64_t FennicCanvasComposedClip::durationInTicks() const
{
    if (!duration_) {
        duration_ = renderingModel_->durationInTicks();
    }
    return *duration_;
}

void FennicCanvasComposedClip::link(
    std::weak_ptr<const FennicCanvasClip> clip, std::weak_ptr<const FennicComposition> composition)
{
    clip_ = std::move(clip);
    referringComposition_ = std::move(composition);
}

std::shared_ptr<FennicCanvasComposedClip> FennicCanvasComposedClip::copy(std::int64_t layerIndex) const
{
    auto copied = std::make_shared<FennicCanvasComposedClip>(guid_, startTick_, layerIndex, renderingModel_);
    copied->link(clip_, referringComposition_);
    return copied;
}

std::shared_ptr<const FennicCanvasComposedClip> FennicCanvasComposedClip::decode(
    platform::archive::KeyedDecoder& decoder)
{
    std::optional<QString> guid = decoder.decodeString(u"guid");
    if (!guid) {
        return nullptr;
    }
    const std::int64_t startTick = decoder.decodeInt(u"startTick");
    const std::int64_t layerIndex = decoder.decodeInt(u"timelineLayerIndex");
    auto renderingModel = decoder.decodeObjectOfClass<FennicMutableKeyframeRenderingModel>(u"renderingModel");
    if (!renderingModel) {
        return nullptr;
    }
    return std::make_shared<FennicCanvasComposedClip>(std::move(*guid), startTick, layerIndex, std::move(renderingModel));
}

} // namespace fennic_model
