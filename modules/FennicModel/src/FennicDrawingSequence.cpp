#include <FennicModel/FennicDrawingSequence.hpp>

#include "DecodingSupport.hpp"

#include <Common/DebugLog.hpp>

namespace fennic_model {

FennicDrawingSequence::FennicDrawingSequence(BaseFields base, std::vector<std::shared_ptr<FennicDrawing>> drawings,
    std::int64_t framesPerSecond, std::optional<QColor> backgroundColor)
    : FennicCanvasClip(std::move(base))
    , drawings_(std::move(drawings))
    , framesPerSecond_(framesPerSecond)
    , backgroundColor_(std::move(backgroundColor))
{
}

double FennicDrawingSequence::computeDurationInTicks() const
{
    if (framesPerSecond_ < 1) {
        return 0;
    }
    return static_cast<double>(drawings_.size()) * 30.0 / static_cast<double>(framesPerSecond_);
}

std::shared_ptr<const FennicDrawingSequence> FennicDrawingSequence::decode(platform::archive::KeyedDecoder& decoder)
{
    auto drawings = detail::decodeOwnedArray<FennicDrawing>(decoder, u"drawings");
    if (!drawings) {
        return nullptr;
    }
    const std::int64_t framesPerSecond = decoder.decodeInt(u"framesPerSecond");
    if (framesPerSecond <= 0) {
        common::debugLog(common::DLogWarningLevel::warning,
            QStringLiteral("WARNING INVALID FRAMES PER SECOND IN DRAWING SEQUENCE: ") + QString::number(framesPerSecond));
        return nullptr;
    }
    std::optional<QColor> backgroundColor = detail::decodeOptionalColor(decoder, u"backgroundColor");
    std::optional<BaseFields> base = decodeBase(decoder);
    if (!base) {
        return nullptr;
    }
    return std::make_shared<FennicDrawingSequence>(
        std::move(*base), std::move(*drawings), framesPerSecond, std::move(backgroundColor));
}

} // namespace fennic_model
