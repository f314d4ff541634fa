#include <ComposerView/PropLibraryV2DeserializerError.hpp>
#include <ComposerView/PropLibraryV2Reader.hpp>

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <system_error>

namespace composer_view {

std::string describe(PropLibraryV2DeserializerError error)
{
    using E = PropLibraryV2DeserializerError;
    switch (error) {
    case E::canvasClipWithGUIDNotFound:
        return "PropLibraryV2DeserializerError.canvasClipWithGUIDNotFound";
    case E::downcastFailed:
        return "PropLibraryV2DeserializerError.downcastFailed";
    case E::illegalComposedElementDuration:
        return "PropLibraryV2DeserializerError.illegalComposedElementDuration";
    case E::illegalComposedElementStartTime:
        return "PropLibraryV2DeserializerError.illegalComposedElementStartTime";
    case E::illegalElementType:
        return "PropLibraryV2DeserializerError.illegalElementType";
    case E::illegalKeyframeRotationStyle:
        return "PropLibraryV2DeserializerError.illegalKeyframeRotationStyle";
    case E::illegalPathType:
        return "PropLibraryV2DeserializerError.illegalPathType";
    case E::illegalTag:
        return "PropLibraryV2DeserializerError.illegalTag";
    case E::nilGUID:
        return "PropLibraryV2DeserializerError.nilGUID";
    case E::nilPath:
        return "PropLibraryV2DeserializerError.nilPath";
    case E::nilPointer:
        return "PropLibraryV2DeserializerError.nilPointer";
    case E::illegalValue:
        return "PropLibraryV2DeserializerError.illegalValue";
    case E::limitExceeded:
        return "PropLibraryV2DeserializerError.limitExceeded";
    }
    return "PropLibraryV2DeserializerError.unknown";
}

void PropLibraryV2Reader::require(std::uint64_t count) const
{
    const std::uint64_t end = std::min(size(), windowEnd_.value_or(size()));
    const std::uint64_t at = position();
    if (at > end || end - at < count) {
        throw PropLibraryV2DeserializerException(
            PropLibraryV2DeserializerError::nilPointer, "at " + std::to_string(at) + ", " + std::to_string(count) + " bytes");
    }
}

template <typename T> T PropLibraryV2Reader::readBigEndian()
{
    require(sizeof(T));
    std::array<char, sizeof(T)> bytes {};
    readBytes(bytes.data(), sizeof(T));
    return qFromBigEndian<T>(bytes.data());
}

std::uint8_t PropLibraryV2Reader::readUInt8()
{
    return readBigEndian<std::uint8_t>();
}

std::uint16_t PropLibraryV2Reader::readUInt16()
{
    return readBigEndian<std::uint16_t>();
}

std::int32_t PropLibraryV2Reader::readInt32()
{
    return readBigEndian<std::int32_t>();
}

float PropLibraryV2Reader::readFloat()
{
    const auto bits = readBigEndian<std::uint32_t>();
    float value = 0;
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

QPointF PropLibraryV2Reader::readPoint()
{
    const float x = readFloat();
    const float y = readFloat();
    return { static_cast<double>(x), static_cast<double>(y) };
}

QRectF PropLibraryV2Reader::readRect()
{
    const float x = readFloat();
    const float y = readFloat();
    const float width = readFloat();
    const float height = readFloat();
    return { static_cast<double>(x), static_cast<double>(y), static_cast<double>(width), static_cast<double>(height) };
}

QByteArray PropLibraryV2Reader::readData(std::int64_t count)
{
    if (count <= 0) {
        return {};
    }
    require(static_cast<std::uint64_t>(count));
    QByteArray bytes(static_cast<qsizetype>(count), Qt::Uninitialized);
    readBytes(bytes.data(), static_cast<std::uint64_t>(count));
    return bytes;
}

std::optional<QUuid> PropLibraryV2Reader::readGUID()
{
    const QByteArray bytes = readData(16);
    if (std::all_of(bytes.begin(), bytes.begin() + 8, [](char byte) { return byte == 0; })) {
        return std::nullopt;
    }
    return QUuid::fromRfc4122(bytes);
}

void PropLibraryV2Reader::skipString()
{
    const std::int32_t length = readInt32();
    if (length > 0) {
        require(static_cast<std::uint64_t>(length));
        seek(position() + static_cast<std::uint64_t>(length));
    }
}

PropLibraryV2Reader::Window::Window(PropLibraryV2Reader& reader, std::uint64_t end)
    : reader_(reader)
    , outer_(reader.windowEnd_)
{
    reader_.windowEnd_ = std::min(end, outer_.value_or(end));
}

PropLibraryV2Reader::Window::~Window()
{
    reader_.windowEnd_ = outer_;
}

void DataReader::readBytes(char* destination, std::uint64_t count)
{
    std::memcpy(destination, data_.constData() + position_, count);
    position_ += count;
}

FileReader::FileReader(const QString& path)
    : file_(path)
{
    if (!file_.open(QIODevice::ReadOnly)) {
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
            path.toStdString() + ": " + file_.errorString().toStdString());
    }
    size_ = static_cast<std::uint64_t>(file_.size());
}

std::uint64_t FileReader::position() const
{
    return static_cast<std::uint64_t>(file_.pos());
}

void FileReader::seek(std::uint64_t offset)
{
    // A position past the end is allowed; the next read there fails the bound check.
    file_.seek(static_cast<qint64>(std::min(offset, size_ + 1)));
}

void FileReader::readBytes(char* destination, std::uint64_t count)
{
    if (file_.read(destination, static_cast<qint64>(count)) != static_cast<qint64>(count)) {
        throw PropLibraryV2DeserializerException(PropLibraryV2DeserializerError::nilPointer, "the file ended early");
    }
}

} // namespace composer_view
