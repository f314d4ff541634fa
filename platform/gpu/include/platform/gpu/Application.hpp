#pragma once

#include <QSurfaceFormat>

namespace platform::gpu {

// The surface format of every context of the family: OpenGL 4.3 core, with `samples` samples per pixel.
QSurfaceFormat surfaceFormat(int samples = 0);

// Must run before the QApplication is made: all contexts (offscreen and every view's) then share one global
// context, so textures and buffers made anywhere are usable in every view. Large blocks freed by the process
// stay in its heap for reuse (each window flush copies the window's raster into one).
void prepareApplication();

// For a process without views (the export tool): the same, but no context is made with the application, so a
// process that draws nothing never starts OpenGL; the device's own context, made on first use, roots the family.
void prepareOffscreenApplication();

} // namespace platform::gpu
