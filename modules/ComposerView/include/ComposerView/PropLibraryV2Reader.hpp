#pragma once

#include <QByteArray>
#include <QFile>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <optional>

namespace composer_view {

// The big-endian stream of a prop file. Every read stays inside the stream and inside the innermost window: a
// field, GUID or byte run that is not there in full throws PropLibraryV2DeserializerException(nilPointer) and
// reads nothing beyond it.
class PropLibraryV2Reader {
public:
    virtual ~PropLibraryV2Reader() = default;

    [[nodiscard]] virtual std::uint64_t position() const = 0;
    virtual void seek(std::uint64_t offset) = 0;

    std::uint8_t readUInt8();
    std::uint16_t readUInt16();
    std::int32_t readInt32();
    float readFloat();
    QPointF readPoint();
    QRectF readRect();
    // The next `count` bytes.
    QByteArray readData(std::int64_t count);
    // Absent when the first eight bytes are zero.
    std::optional<QUuid> readGUID();
    // A length N and, when N is 1 or more, N bytes that are passed over unread.
    void skipString();

    // Reads end at `end` (an offset) until the window is closed; windows nest, each inside the one before.
    class Window {
    public:
        Window(PropLibraryV2Reader& reader, std::uint64_t end);
        ~Window();
        Window(const Window&) = delete;
        Window& operator=(const Window&) = delete;

    private:
        PropLibraryV2Reader& reader_;
        std::optional<std::uint64_t> outer_;
    };

protected:
    // The stream's length in bytes.
    [[nodiscard]] virtual std::uint64_t size() const = 0;
    // Exactly `count` bytes at the position, which moves past them; the caller has checked that they exist.
    virtual void readBytes(char* destination, std::uint64_t count) = 0;

private:
    // Throws nilPointer unless `count` more bytes lie inside the stream and the window.
    void require(std::uint64_t count) const;
    template <typename T> T readBigEndian();

    std::optional<std::uint64_t> windowEnd_;
};

// Reads from memory.
class DataReader final : public PropLibraryV2Reader {
public:
    explicit DataReader(QByteArray data)
        : data_(std::move(data))
    {
    }

    [[nodiscard]] std::uint64_t position() const override { return position_; }
    void seek(std::uint64_t offset) override { position_ = offset; }

protected:
    [[nodiscard]] std::uint64_t size() const override { return static_cast<std::uint64_t>(data_.size()); }
    void readBytes(char* destination, std::uint64_t count) override;

private:
    QByteArray data_;
    std::uint64_t position_ = 0;
};

// Reads from a file through the file's own buffer, so that the many small fields cost no system call each.
class FileReader final : public PropLibraryV2Reader {
public:
    // Throws std::system_error when the file cannot be opened.
    explicit FileReader(const QString& path);

    [[nodiscard]] std::uint64_t position() const override;
    void seek(std::uint64_t offset) override;

protected:
    [[nodiscard]] std::uint64_t size() const override { return size_; }
    void readBytes(char* destination, std::uint64_t count) override;

private:
    QFile file_;
    std::uint64_t size_ = 0;
};

} // namespace composer_view
