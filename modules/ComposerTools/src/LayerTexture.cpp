#include <ComposerTools/LayerTexture.hpp>

#include <Worker/CameraElementWorker.hpp>
#include <Worker/ImageElementWorker.hpp>
#include <Worker/PdfElementWorker.hpp>
#include <Worker/TextElementWorker.hpp>
#include <Worker/VideoElementWorker.hpp>

namespace composer_tools {

std::shared_ptr<platform::gpu::Texture> layerTexture(const model::Worker* worker)
{
    if (const auto* image = dynamic_cast<const worker::ImageElementWorker*>(worker)) {
        return image->texture();
    }
    if (const auto* video = dynamic_cast<const worker::VideoElementWorker*>(worker)) {
        return video->texture();
    }
    if (const auto* camera = dynamic_cast<const worker::CameraElementWorker*>(worker)) {
        return camera->texture();
    }
    if (const auto* pdf = dynamic_cast<const worker::PdfElementWorker*>(worker)) {
        return pdf->texture();
    }
    if (const auto* text = dynamic_cast<const worker::TextElementWorker*>(worker)) {
        return text->texture();
    }
    return nullptr;
}

} // namespace composer_tools
