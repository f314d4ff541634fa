#pragma once

namespace platform::gpu {

class Texture;

// Replaces rows [firstRow, firstRow + rowCount) of a 2-D texture, in its pixel format, rows `bytesPerRow` apart
// from `bytes` on: a picture can be uploaded a band at a time, each band from a buffer that stays in the cache.
// Throws GpuException(invalidArgument) for rows outside the texture or a bad row length.
void replaceTextureRows(Texture& texture, int firstRow, int rowCount, const void* bytes, int bytesPerRow);

} // namespace platform::gpu
