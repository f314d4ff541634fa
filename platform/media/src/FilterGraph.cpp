#include "FilterGraph.hpp"

#include "platform/media/MediaError.hpp"

extern "C" {
#include <libavfilter/buffersink.h>
#include <libavfilter/buffersrc.h>
#include <libavutil/opt.h>
}

namespace platform::media::detail {

namespace {

struct InOutDeleter {
    void operator()(AVFilterInOut* list) const { avfilter_inout_free(&list); }
};
using InOutPtr = std::unique_ptr<AVFilterInOut, InOutDeleter>;

void check(int result, const std::string& what)
{
    if (result < 0) {
        throw MediaException(MediaError::encodeFailed, what + ": " + errorText(result));
    }
}

} // namespace

FilterGraph::FilterGraph(
    const std::string& description, const std::vector<FilterInput>& inputs, AVPixelFormat outputFormat)
    : graph_(avfilter_graph_alloc())
{
    if (!graph_) {
        throw std::bad_alloc();
    }
    graph_->nb_threads = 1;
    // The graph's open outputs are our inputs (buffer sources) and its open input is our output (the sink).
    AVFilterInOut* openOutputs = nullptr;
    for (auto input = inputs.rbegin(); input != inputs.rend(); ++input) {
        const std::string arguments = "video_size=" + std::to_string(input->width) + "x"
            + std::to_string(input->height) + ":pix_fmt=" + std::to_string(input->pixelFormat)
            + ":time_base=" + std::to_string(input->timeBase.num) + "/" + std::to_string(input->timeBase.den)
            + ":pixel_aspect=1/1";
        AVFilterContext* source = nullptr;
        check(avfilter_graph_create_filter(&source, avfilter_get_by_name("buffer"), input->label.c_str(),
                  arguments.c_str(), nullptr, graph_.get()),
            "buffer source");
        sources_.insert(sources_.begin(), source);
        AVFilterInOut* entry = avfilter_inout_alloc();
        entry->name = av_strdup(input->label.c_str());
        entry->filter_ctx = source;
        entry->pad_idx = 0;
        entry->next = openOutputs;
        openOutputs = entry;
    }
    InOutPtr outputs(openOutputs);
    check(avfilter_graph_create_filter(&sink_, avfilter_get_by_name("buffersink"), "out", nullptr, nullptr,
              graph_.get()),
        "buffer sink");
    const AVPixelFormat formats[] = { outputFormat, AV_PIX_FMT_NONE };
    check(av_opt_set_int_list(sink_, "pix_fmts", formats, AV_PIX_FMT_NONE, AV_OPT_SEARCH_CHILDREN), "sink format");
    InOutPtr openInputs(avfilter_inout_alloc());
    openInputs->name = av_strdup("out");
    openInputs->filter_ctx = sink_;
    openInputs->pad_idx = 0;
    openInputs->next = nullptr;

    AVFilterInOut* inputsList = openInputs.release();
    AVFilterInOut* outputsList = outputs.release();
    const int parsed = avfilter_graph_parse_ptr(graph_.get(), description.c_str(), &inputsList, &outputsList, nullptr);
    avfilter_inout_free(&inputsList);
    avfilter_inout_free(&outputsList);
    check(parsed, "filter description");
    check(avfilter_graph_config(graph_.get(), nullptr), "filter graph");
}

void FilterGraph::push(std::size_t input, AVFrame* frame)
{
    check(av_buffersrc_add_frame_flags(sources_.at(input), frame, AV_BUFFERSRC_FLAG_KEEP_REF), "filter input");
}

bool FilterGraph::pull(AVFrame& frame)
{
    const int result = av_buffersink_get_frame(sink_, &frame);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
        return false;
    }
    check(result, "filter output");
    return true;
}

} // namespace platform::media::detail
