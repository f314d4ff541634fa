#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace metal_globals {

// File steps of the image cache. Each throws ImageCacheException with errno for its step. Files are written under a
// temporary name in the same folder with mode 0644 and renamed into place, so readers see either the old file
// or the whole new one.

// The detail of an image cache failure that carries an errno or a texture status.
std::string statusDetail(std::int32_t status);

// A file of `length` bytes that `fill` writes through a shared memory mapping.
void writeMappedFile(const QString& path, std::size_t length, const std::function<void(unsigned char*)>& fill);
void writeWholeFile(const QString& path, const QByteArray& bytes);
// Copies `length` bytes of the file from a private read-only mapping into `destination` through `copy`.
void readMappedFile(const QString& path, std::size_t length, const std::function<void(const unsigned char*)>& copy);

} // namespace metal_globals
