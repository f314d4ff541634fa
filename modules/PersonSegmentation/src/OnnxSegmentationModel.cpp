#include "OnnxSegmentationModel.hpp"

#include "PersonSegmentation/PersonSegmentationError.hpp"

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>

#include <algorithm>
#include <mutex>
#include <vector>

namespace person_segmentation {
namespace {

// Each frame is segmented on the thread that asks (a camera's capture queue, a video decoder): the network
// runs there alone instead of spreading over a pool that every other stream and the renderer share.
void runNetworksOnTheCallingThread()
{
    static std::once_flag once;
    std::call_once(once, [] { cv::setNumThreads(1); });
}

class OnnxSegmentationModel final : public SegmentationModel {
public:
    explicit OnnxSegmentationModel(cv::dnn::Net net)
        : net_(std::move(net))
    {
    }

    void run(const float* input, float* output) override
    {
        const int shape[] = { 1, 3, inputSide, inputSide };
        // OpenCV only reads the input; the blob wraps the caller's floats without copying them.
        const cv::Mat blob(4, shape, CV_32F, const_cast<float*>(input));
        cv::Mat result;
        try {
            net_.setInput(blob);
            result = net_.forward();
        } catch (const cv::Exception& error) {
            throw PersonSegmentationException(PersonSegmentationError::inferenceFailed, error.what());
        }
        if (result.type() != CV_32F || result.total() != static_cast<std::size_t>(inputPixels)
            || !result.isContinuous()) {
            throw PersonSegmentationException(PersonSegmentationError::inferenceFailed, "unexpected output shape");
        }
        const auto* values = result.ptr<float>();
        std::copy(values, values + inputPixels, output);
    }

private:
    cv::dnn::Net net_;
};

} // namespace

std::unique_ptr<SegmentationModel> loadOnnxModel(std::span<const std::byte> bytes)
{
    if (bytes.empty()) {
        return nullptr;
    }
    runNetworksOnTheCallingThread();
    cv::dnn::Net net;
    try {
        net = cv::dnn::readNetFromONNX(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    } catch (const cv::Exception&) {
        return nullptr;
    }
    if (net.empty()) {
        return nullptr;
    }
    net.setPreferableBackend(cv::dnn::DNN_BACKEND_OPENCV);
    net.setPreferableTarget(cv::dnn::DNN_TARGET_CPU);
    auto model = std::make_unique<OnnxSegmentationModel>(std::move(net));
    // One run on a blank picture proves the network takes our input and gives one map of the right size.
    std::vector<float> input(3 * static_cast<std::size_t>(SegmentationModel::inputPixels), 0.0F);
    std::vector<float> output(static_cast<std::size_t>(SegmentationModel::inputPixels));
    try {
        model->run(input.data(), output.data());
    } catch (const PersonSegmentationException&) {
        return nullptr;
    }
    return model;
}

} // namespace person_segmentation
