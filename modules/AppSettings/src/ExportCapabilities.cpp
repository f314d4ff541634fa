#include <AppSettings/ExportCapabilities.hpp>

#include <Model/CompositionDocument.hpp>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace app_settings {

bool exportSupportsTransparency(const model::CompositionDocument& document, const AppSettings& settings)
{
    switch (document.captureType) {
    case model::CaptureType::video:
        return document.videoFileFormat.value_or(settings.videoFileFormat()) == model::VideoFileFormat::hevcWithAlpha;
    case model::CaptureType::image:
        return document.imageFormat.value_or(settings.imageFormat()) != model::ImageFormat::jpeg;
    case model::CaptureType::gif:
        break;
    }
    return false;
}

bool isHEVCExportPresetAvailable()
{
    return avcodec_find_encoder_by_name("libx265") != nullptr || avcodec_find_encoder(AV_CODEC_ID_HEVC) != nullptr;
}

} // namespace app_settings
