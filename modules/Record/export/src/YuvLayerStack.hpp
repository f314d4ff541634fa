#pragma once

#include "KeyedYuvRows.hpp"

#include <platform/media/YuvPlanes.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

namespace record {

// The bottom of a movie's frame built in YUV 4:2:0 on the processor, for layers that lie on the movie's pixels one
// to one and need no drawing: a bottom picture (4:2:0 as it is, 4:4:4 with each chroma sample the rounded mean of
// the 2 × 2 it covers, as the writer's own conversion takes the mean of a drawn picture's pixels), then opaque
// video layers over it in order, each keyed from its chroma (see KeyedYuvRows.hpp) or not. Every picture must be
// of the stack's size, matrix and range.
class YuvLayerStack {
public:
    explicit YuvLayerStack(QSize size);

    // Starts a frame from `bottom`, whose planes are borrowed until the frame is used: its luma and a 4:2:0
    // bottom's chroma are not copied until a layer is laid over them.
    void start(const platform::media::YuvPlanes& bottom);
    // Lays a 4:2:0 picture over the frame, keyed when `key` is given, fully opaque otherwise.
    void layOver(const platform::media::YuvPlanes& layer, const ChromaKeyTerms* key);
    // The frame: the planes of `start` where nothing was laid over them, the stack's own otherwise; valid until
    // the next `start`, while the pictures given stay valid.
    [[nodiscard]] platform::media::YuvPlanes planes() const;

private:
    [[nodiscard]] std::uint8_t* ownRow(std::size_t plane, int row);

    QSize size_;
    QSize chromaSize_;
    std::array<std::vector<std::uint8_t>, 3> own_;
    platform::media::YuvPlanes frame_;
    std::optional<KeyedRowsKernel> kernel_;
    std::vector<Coverage> coverage_;
};

} // namespace record
