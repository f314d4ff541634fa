#pragma once

#include "FfmpegHandles.hpp"

#include <string>
#include <vector>

namespace platform::media::detail {

struct FilterInput {
    std::string label; // the pad name in the description, e.g. "in"
    int width = 0;
    int height = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_BGRA;
    AVRational timeBase { 1, 100 };
};

// A video filter graph from a description with labelled inputs and one output labelled "out".
class FilterGraph {
public:
    // Throws MediaException(encodeFailed) when the description does not build.
    FilterGraph(const std::string& description, const std::vector<FilterInput>& inputs, AVPixelFormat outputFormat);

    // Hands a frame to an input (the graph takes a reference); null ends that input.
    void push(std::size_t input, AVFrame* frame);
    // The next output frame, or false when none is ready (or the graph has ended).
    bool pull(AVFrame& frame);

private:
    FilterGraphPtr graph_;
    std::vector<AVFilterContext*> sources_;
    AVFilterContext* sink_ = nullptr;
};

} // namespace platform::media::detail
