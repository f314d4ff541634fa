#pragma once

#include <FennicModel/FennicCanvasClip.hpp>

#include <cstdint>
#include <memory>
#include <string_view>

namespace fennic_model {

// An image placed in a document; this model keeps no image data of its own.
class FennicImageClip final : public FennicCanvasClip {
public:
    static constexpr std::string_view className = "ZQUnmanagedImageClip";

    FennicImageClip(BaseFields base, std::int64_t imageOrientation)
        : FennicCanvasClip(std::move(base))
        , imageOrientation_(imageOrientation)
    {
    }

    // The raw value as stored, any value accepted.
    [[nodiscard]] std::int64_t imageOrientation() const { return imageOrientation_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    static std::shared_ptr<const FennicImageClip> decode(platform::archive::KeyedDecoder& decoder);

private:
    std::int64_t imageOrientation_;
};

} // namespace fennic_model
