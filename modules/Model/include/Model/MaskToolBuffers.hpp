#pragma once

#include <Model/ComposedElement.hpp>

#include <Common/GeometryIntSize.hpp>

#include <QByteArray>
#include <QColor>
#include <QSizeF>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace platform::gpu {
class PixelBuffer;
class PixelBufferTexture;
class Texture;
class TextureCache;
} // namespace platform::gpu

namespace model {

// The pixels of a mask-tool buffer and the GPU texture that stands for them. The CPU bytes (rows padded to the
// row stride) are the truth: a GPU pass uploads its inputs and reads its output back before it returns.
struct MaskToolBufferStorage {
    std::shared_ptr<platform::gpu::PixelBuffer> pixelBuffer;
    // Made on first GPU use, from `textureCache`.
    std::shared_ptr<platform::gpu::PixelBufferTexture> textureView;
    std::shared_ptr<platform::gpu::TextureCache> textureCache;
};

class MaskToolMaskBuffer;

// Row padding of buffer rows, in bytes, for both pixel formats.
inline constexpr int maskToolRowAlignment = 16;

// A layer's picture in 32-bit BGRA, for the mask tools to pick colours from and to show masked.
class MaskToolImageBuffer {
public:
    // The size is rounded to whole pixels; nothing is allocated yet.
    MaskToolImageBuffer(const ComposedElement& composedElement, const QSizeF& size);
    MaskToolImageBuffer(const MaskToolImageBuffer&) = delete;
    MaskToolImageBuffer& operator=(const MaskToolImageBuffer&) = delete;

    [[nodiscard]] const common::IntSize& intSize() const { return size_; }
    [[nodiscard]] QSizeF size() const { return size_.toSizeF(); }
    [[nodiscard]] int bytesPerRow() const { return bytesPerRow_; }
    [[nodiscard]] bool isLoaded() const { return storage_ != nullptr; }

    // The storage, made on first use; null when it cannot be made (an empty or too large size).
    MaskToolBufferStorage* ensureLoadable();
    [[nodiscard]] std::shared_ptr<platform::gpu::PixelBuffer> pixelBuffer();
    // The texture with the current pixels uploaded; null without storage or GPU.
    [[nodiscard]] std::shared_ptr<platform::gpu::Texture> texture();

    // Draws the layer's current picture into the buffer; false when the layer's worker cannot draw into pixel
    // buffers, has no picture yet, or there is no storage.
    bool renderLayer();
    // Masks the picture in place on the GPU; false when a storage or the pass cannot be made.
    bool applyMask(MaskToolMaskBuffer& mask);
    // The picture as a PNG file (no size attributes).
    bool writePNG(const QUrl& url);

private:
    ComposedElement composedElement_;
    common::IntSize size_;
    int bytesPerRow_;
    std::unique_ptr<MaskToolBufferStorage> storage_;
};

// An 8-bit grey mask the mask tools paint into, combine, save and load.
class MaskToolMaskBuffer {
public:
    // The size is rounded to whole pixels; nothing is allocated yet.
    MaskToolMaskBuffer(QString name, const QSizeF& size, bool isRenderTargetSupported);
    MaskToolMaskBuffer(const MaskToolMaskBuffer&) = delete;
    MaskToolMaskBuffer& operator=(const MaskToolMaskBuffer&) = delete;

    [[nodiscard]] const QString& name() const { return name_; }
    [[nodiscard]] const common::IntSize& intSize() const { return size_; }
    [[nodiscard]] QSizeF size() const { return size_.toSizeF(); }
    [[nodiscard]] bool isRenderTargetSupported() const { return isRenderTargetSupported_; }
    [[nodiscard]] int bytesPerRow() const { return bytesPerRow_; }
    [[nodiscard]] bool isLoaded() const { return storage_ != nullptr; }
    // The file holding the current contents, if they are saved or were loaded.
    [[nodiscard]] const std::optional<QUrl>& url() const { return url_; }
    void clearURL() { url_.reset(); }

    // The storage, made on first use; null when it cannot be made (an empty or too large size).
    MaskToolBufferStorage* ensureLoadable();
    [[nodiscard]] std::shared_ptr<platform::gpu::PixelBuffer> pixelBuffer();
    // The texture with the current pixels uploaded; null without storage or GPU. It keeps the pixels alive.
    [[nodiscard]] std::shared_ptr<platform::gpu::Texture> texture();

    // Every byte, padding included, set to 0.
    void clear();
    // True when every pixel is 0 (padding is ignored); false without storage.
    [[nodiscard]] bool isEmpty();
    // Same width, height and row stride and equal pixels (padding ignored).
    [[nodiscard]] bool hasSameContents(MaskToolMaskBuffer& other);
    // a becomes 255 - a.
    void invert();
    // Takes over the other buffer's bytes and file. False, with nothing changed, when the sizes or row strides
    // differ or a storage cannot be made.
    bool copy(MaskToolMaskBuffer& other);

    // this = a + b - a·b/255 (union). Each arithmetic operation clears url(), and answers false with nothing
    // written when a storage cannot be made or the buffers differ in size or row stride.
    bool combine(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b);
    // this = b·(255 - a)/255 (b with a removed).
    bool subtract(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b);
    // this = 255 - b·(255 - a)/255 (a united with the inverse of b).
    bool unionWithInverse(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b);
    // GPU pass: this = mask a extended by the pixels of mask b whose picture colour lies within `sensitivity` of
    // the seed colour. Clears url().
    bool applyWand(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b, MaskToolImageBuffer& image, const QColor& seedColor,
        float sensitivity);

    // Paints on the pixels with the origin at the top left, y growing downward, grey levels as colours.
    void draw(const std::function<void(QPainter&)>& body);
    // A texture that a render pass may draw the mask into; the pass's command buffer must carry the view's
    // read-back (encodeReadback) so that the drawing lands in this buffer's pixels. Null without storage or GPU.
    [[nodiscard]] std::shared_ptr<platform::gpu::PixelBufferTexture> makeRenderTargetTexture();

    // Saved files: PNG images named by a new upper-case UUID in the caches folder "MaskToolBuffers", with the
    // size in the extended attributes "zq_w" and "zq_h" (4 bytes each, little-endian signed).
    // The folder, made when missing and remembered once known; none without a caches folder.
    [[nodiscard]] static std::optional<QString> savedBuffersDirectory();
    // Removes the folder with everything in it and forgets it.
    static void removeSavedBuffersDirectory();
    // Removes one saved file by its name; a missing file or a name that is not a bare file name does nothing.
    static void deleteSavedBuffer(const QString& uuidString);
    [[nodiscard]] std::optional<QByteArray> pngData();
    // Writes the PNG and the size attributes to the file; url() is unchanged.
    bool write(const QUrl& url);
    // Saves into a new file of the folder unless the contents are saved already; sets url().
    bool save();
    // Reads a mask image file scaled to this buffer's size; sets url(). False, with nothing changed, when the
    // file is not an image.
    bool load(const QUrl& url);

private:
    friend class MaskToolImageBuffer;
    bool combineWith(MaskToolMaskBuffer& a, MaskToolMaskBuffer& b, float (*operation)(float, float));
    [[nodiscard]] bool hasLayoutOf(const MaskToolMaskBuffer& other) const;
    std::shared_ptr<platform::gpu::PixelBufferTexture> uploadedTextureView();

    QString name_;
    common::IntSize size_;
    bool isRenderTargetSupported_;
    int bytesPerRow_;
    std::unique_ptr<MaskToolBufferStorage> storage_;
    std::optional<QUrl> url_;
};

// The pixel size recorded in a saved mask file's attributes, when both are present with 4 bytes each.
[[nodiscard]] std::optional<common::IntSize> savedMaskBufferSize(const QString& path);
// Records the pixel size in a mask file's attributes (a copy of a saved file does not take them along).
void setSavedMaskBufferSize(const QString& path, const common::IntSize& size);

} // namespace model
