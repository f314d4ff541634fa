#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>

namespace metal_globals {

// File steps of the image cache. Each throws ImageCacheError with errno for its step. Files are written under a
// temporary name in the same folder with mode 0644 and renamed into place, so readers see either the old file
// or the whole new one.

// A file of `length` bytes that `fill` writes through a shared memory mapping.
void writeMappedFile(const QString& path, std::size_t length, const std::function<void(unsigned char*)>& fill);
void writeWholeFile(const QString& path, const QByteArray& bytes);
// Copies `length` bytes of the file from a private read-only mapping into `destination` through `copy`.
void readMappedFile(const QString& path, std::size_t length, const std::function<void(const unsigned char*)>& copy);

} // namespace metal_globals
