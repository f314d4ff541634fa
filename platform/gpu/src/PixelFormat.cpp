#include "platform/gpu/PixelFormat.hpp"

#include "GlAccess.hpp"

#include <QOpenGLFunctions_4_3_Core>

namespace platform::gpu {

int bytesPerPixel(PixelFormat format)
{
    switch (format) {
    case PixelFormat::r8Unorm:
        return 1;
    case PixelFormat::rgba8Unorm:
    case PixelFormat::bgra8Unorm:
        return 4;
    case PixelFormat::invalid:
        break;
    }
    return 0;
}

GLenum glInternalFormat(PixelFormat format)
{
    switch (format) {
    case PixelFormat::r8Unorm:
        return GL_R8;
    case PixelFormat::rgba8Unorm:
    case PixelFormat::bgra8Unorm:
        return GL_RGBA8;
    case PixelFormat::invalid:
        break;
    }
    return GL_NONE;
}

GLenum glTransferFormat(PixelFormat format)
{
    switch (format) {
    case PixelFormat::r8Unorm:
        return GL_RED;
    case PixelFormat::rgba8Unorm:
        return GL_RGBA;
    case PixelFormat::bgra8Unorm:
        return GL_BGRA;
    case PixelFormat::invalid:
        break;
    }
    return GL_NONE;
}

} // namespace platform::gpu
