#include "platform/gpu/Texture.hpp"

#include "GlAccess.hpp"

#include "platform/gpu/Device.hpp"
#include "platform/gpu/GpuError.hpp"
#include "platform/gpu/TextureRows.hpp"

#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {

std::shared_ptr<Texture> Texture::create(std::shared_ptr<Device> device, const TextureDescriptor& descriptor)
{
    if (descriptor.width <= 0 || descriptor.height <= 0 || descriptor.pixelFormat == PixelFormat::invalid
        || descriptor.sampleCount < 1) {
        throw GpuException(GpuError::invalidArgument, "texture needs a size, a pixel format and a sample count");
    }
    const Device::ContextScope scope(*device);
    auto& gl = scope.gl();
    while (gl.glGetError() != GL_NO_ERROR) { }
    GLuint name = 0;
    gl.glGenTextures(1, &name);
    const GLenum internalFormat = glInternalFormat(descriptor.pixelFormat);
    if (descriptor.textureType == TextureType::type2DMultisample) {
        gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, name);
        gl.glTexStorage2DMultisample(GL_TEXTURE_2D_MULTISAMPLE, descriptor.sampleCount, internalFormat,
            descriptor.width, descriptor.height, GL_TRUE);
        gl.glBindTexture(GL_TEXTURE_2D_MULTISAMPLE, 0);
    } else {
        gl.glBindTexture(GL_TEXTURE_2D, name);
        if (descriptor.pixelFormat == PixelFormat::bgra8Unorm && descriptor.usage == TextureUsage::shaderRead) {
            // Named by its transfer layout, a picture only sampled is stored in BGRA order where the driver can,
            // so that filling it each frame copies rows instead of swapping every pixel's bytes.
            gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, descriptor.width, descriptor.height, 0, GL_BGRA,
                GL_UNSIGNED_BYTE, nullptr);
        } else {
            gl.glTexStorage2D(GL_TEXTURE_2D, 1, internalFormat, descriptor.width, descriptor.height);
        }
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.glBindTexture(GL_TEXTURE_2D, 0);
    }
    if (gl.glGetError() != GL_NO_ERROR) {
        gl.glDeleteTextures(1, &name);
        throw GpuException(GpuError::allocationFailed, "cannot allocate a texture");
    }
    return std::shared_ptr<Texture>(new Texture(std::move(device), descriptor, name));
}

std::shared_ptr<Texture> Texture::fromImage(std::shared_ptr<Device> device, const QImage& image)
{
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    TextureDescriptor descriptor;
    descriptor.pixelFormat = PixelFormat::rgba8Unorm;
    descriptor.width = rgba.width();
    descriptor.height = rgba.height();
    auto texture = create(std::move(device), descriptor);
    texture->replaceRegion(rgba.constBits(), static_cast<int>(rgba.bytesPerLine()));
    return texture;
}

Texture::Texture(std::shared_ptr<Device> device, TextureDescriptor descriptor, GLuint name)
    : device_(std::move(device))
    , descriptor_(descriptor)
    , name_(name)
{
}

Texture::~Texture()
{
    GlAccess::release(*device_, [name = name_](GlFunctions& gl) { gl.glDeleteTextures(1, &name); });
}

GLenum GlAccess::target(const Texture& texture)
{
    return texture.textureType() == TextureType::type2DMultisample ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
}

void Texture::replaceRegion(const void* bytes, int bytesPerRow)
{
    replaceTextureRows(*this, 0, descriptor_.height, bytes, bytesPerRow);
}

void replaceTextureRows(Texture& texture, int firstRow, int rowCount, const void* bytes, int bytesPerRow)
{
    const TextureDescriptor& descriptor = texture.descriptor();
    const int pixelSize = bytesPerPixel(descriptor.pixelFormat);
    if (descriptor.textureType != TextureType::type2D || bytesPerRow % pixelSize != 0
        || bytesPerRow < descriptor.width * pixelSize) {
        throw GpuException(GpuError::invalidArgument, "texture upload with a bad row length");
    }
    if (firstRow < 0 || rowCount < 0 || rowCount > descriptor.height - firstRow) {
        throw GpuException(GpuError::invalidArgument, "texture upload outside the texture's rows");
    }
    const Device::ContextScope scope(*GlAccess::device(texture));
    auto& gl = scope.gl();
    gl.glBindBuffer(GL_PIXEL_UNPACK_BUFFER, 0);
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, bytesPerRow / pixelSize);
    gl.glBindTexture(GL_TEXTURE_2D, GlAccess::name(texture));
    gl.glTexSubImage2D(GL_TEXTURE_2D, 0, 0, firstRow, descriptor.width, rowCount,
        glTransferFormat(descriptor.pixelFormat), GL_UNSIGNED_BYTE, bytes);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void Texture::getBytes(void* bytes, int bytesPerRow) const
{
    readPixels(bytes, bytesPerRow, TransferOrder::storage);
}

void Texture::readPixels(void* bytes, int bytesPerRow, TransferOrder order) const
{
    const int pixelSize = bytesPerPixel(descriptor_.pixelFormat);
    if (descriptor_.textureType != TextureType::type2D || bytesPerRow % pixelSize != 0
        || bytesPerRow < descriptor_.width * pixelSize) {
        throw GpuException(GpuError::invalidArgument, "texture read-back with a bad row length");
    }
    const Device::ContextScope scope(*device_);
    auto& gl = scope.gl();
    gl.glMemoryBarrier(GL_TEXTURE_UPDATE_BARRIER_BIT);
    gl.glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glPixelStorei(GL_PACK_ROW_LENGTH, bytesPerRow / pixelSize);
    gl.glBindTexture(GL_TEXTURE_2D, name_);
    const GLenum transferFormat = order == TransferOrder::rgba ? GL_RGBA : glTransferFormat(descriptor_.pixelFormat);
    gl.glGetTexImage(GL_TEXTURE_2D, 0, transferFormat, GL_UNSIGNED_BYTE, bytes);
    gl.glBindTexture(GL_TEXTURE_2D, 0);
    gl.glPixelStorei(GL_PACK_ROW_LENGTH, 0);
}

QImage Texture::toImage() const
{
    if (descriptor_.pixelFormat == PixelFormat::r8Unorm) {
        QImage image(descriptor_.width, descriptor_.height, QImage::Format_Grayscale8);
        getBytes(image.bits(), static_cast<int>(image.bytesPerLine()));
        return image;
    }
    // Colours come back as RGBA whatever the upload order was: the texture stores colours, not bytes.
    QImage image(descriptor_.width, descriptor_.height, QImage::Format_RGBA8888_Premultiplied);
    readPixels(image.bits(), static_cast<int>(image.bytesPerLine()), TransferOrder::rgba);
    return image;
}

} // namespace platform::gpu
