#pragma once

#include <ComposerTools/MaskModel.hpp>

#include <platform/gpu/PixelBuffer.hpp>

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

namespace composer_tools {

inline std::uint8_t& pixel(model::MaskToolMaskBuffer& buffer, int x, int y)
{
    return reinterpret_cast<std::uint8_t*>(buffer.pixelBuffer()->baseAddress())[y * buffer.bytesPerRow() + x];
}

// Saved buffers go to a caches folder of the test's own.
class MaskBufferStates : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        cacheHome_ = new QTemporaryDir;
        qputenv("XDG_CACHE_HOME", cacheHome_->path().toUtf8());
        model::MaskToolMaskBuffer::removeSavedBuffersDirectory();
    }
    static void TearDownTestSuite()
    {
        model::MaskToolMaskBuffer::removeSavedBuffersDirectory();
        delete cacheHome_;
        cacheHome_ = nullptr;
    }
    static qsizetype savedFileCount()
    {
        return QDir(*model::MaskToolMaskBuffer::savedBuffersDirectory()).entryList(QDir::Files).size();
    }
    static std::shared_ptr<model::MaskToolMaskBuffer> buffer(const char* name, QSizeF size = QSizeF(40, 30))
    {
        auto made = std::make_shared<model::MaskToolMaskBuffer>(QString::fromLatin1(name), size, false);
        made->clear();
        return made;
    }
    void useSize(QSizeF size)
    {
        curr = buffer("CURR", size);
        prev = buffer("PREV", size);
        work = buffer("WORK", size);
    }
    MaskToolState toolState()
    {
        return { std::nullopt, std::nullopt, { curr, std::nullopt }, { prev, std::nullopt }, { work, std::nullopt } };
    }

    std::shared_ptr<model::MaskToolMaskBuffer> curr = buffer("CURR");
    std::shared_ptr<model::MaskToolMaskBuffer> prev = buffer("PREV");
    std::shared_ptr<model::MaskToolMaskBuffer> work = buffer("WORK");

private:
    static inline QTemporaryDir* cacheHome_ = nullptr;
};

} // namespace composer_tools
