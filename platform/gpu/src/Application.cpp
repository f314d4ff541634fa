#include "platform/gpu/Application.hpp"

#include <QCoreApplication>

#include <cstddef>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platform::gpu {

namespace {

// A window holding GPU views is composed on the GPU, and each flush that repaints any widget copies the window's
// whole raster into a new image (4 MB for 1280 x 800). With glibc's defaults a block that size is mapped afresh
// for every copy and each of its pages faults on first touch, which costs more than the rest of the frame; kept
// in the heap, the blocks are reused.
void keepLargeBlocksInHeap()
{
#if defined(__GLIBC__)
    constexpr int mmapThreshold = 32 * 1024 * 1024;
    mallopt(M_MMAP_THRESHOLD, mmapThreshold);
    mallopt(M_TRIM_THRESHOLD, 4 * mmapThreshold);
#endif
}

} // namespace

QSurfaceFormat surfaceFormat(int samples)
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(4, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setRedBufferSize(8);
    format.setGreenBufferSize(8);
    format.setBlueBufferSize(8);
    format.setAlphaBufferSize(8);
    format.setSamples(samples);
    return format;
}

void prepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    prepareOffscreenApplication();
}

void prepareOffscreenApplication()
{
    QSurfaceFormat::setDefaultFormat(surfaceFormat());
    keepLargeBlocksInHeap();
}

} // namespace platform::gpu
