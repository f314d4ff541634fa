#include <FennicModel/FennicPathRecords.hpp>

#include <QtEndian>

#include <cmath>
#include <cstring>

namespace fennic_model {

std::string describe(FennicPathError error)
{
    switch (error) {
    case FennicPathError::illegalType:
        return "FennicPathError.illegalType";
    case FennicPathError::nilPointer:
        return "FennicPathError.nilPointer";
    case FennicPathError::pathNotEmpty:
        return "FennicPathError.pathNotEmpty";
    }
    return "FennicPathError.unknown";
}

namespace {

// Reads whole 32-bit words and never past the last whole one.
class WordReader {
public:
    explicit WordReader(const QByteArray& data)
        : data_(data)
        , end_(static_cast<std::size_t>(data.size()) / 4 * 4)
    {
    }

    [[nodiscard]] bool atEnd() const { return position_ >= end_; }
    [[nodiscard]] bool holds(std::size_t words) const { return end_ - position_ >= words * 4; }

    std::int32_t readInt()
    {
        const auto value = qFromLittleEndian<std::int32_t>(data_.constData() + position_);
        position_ += 4;
        return value;
    }

    QPointF readPoint()
    {
        const float x = readFloat();
        const float y = readFloat();
        if (!std::isfinite(x) || !std::isfinite(y)) {
            throw FennicPathException(FennicPathError::nilPointer, "a point that is not finite");
        }
        return { static_cast<double>(x), static_cast<double>(y) };
    }

private:
    float readFloat()
    {
        const auto bits = qFromLittleEndian<std::uint32_t>(data_.constData() + position_);
        position_ += 4;
        float value = 0;
        std::memcpy(&value, &bits, sizeof(value));
        return value;
    }

    const QByteArray& data_;
    std::size_t end_;
    std::size_t position_ = 0;
};

// Points after the record type, by type; -1 for an unknown type.
int pointCount(std::int32_t type)
{
    switch (type) {
    case 0:
    case 1:
        return 1;
    case 2:
        return 2;
    case 3:
        return 3;
    case 4:
        return 0;
    default:
        return -1;
    }
}

} // namespace

platform::geometry::Path pathFromRecords(const QByteArray& data)
{
    platform::geometry::Path path;
    if (data.isEmpty()) {
        return path;
    }
    WordReader reader(data);
    if (reader.atEnd()) {
        throw FennicPathException(FennicPathError::nilPointer, "no whole word to read");
    }
    while (!reader.atEnd()) {
        const std::int32_t type = reader.readInt();
        const int points = pointCount(type);
        if (points < 0) {
            throw FennicPathException(FennicPathError::illegalType, std::to_string(type));
        }
        if (!reader.holds(static_cast<std::size_t>(points) * 2)) {
            throw FennicPathException(FennicPathError::nilPointer, "a record cut by the end of the data");
        }
        switch (type) {
        case 0: {
            const QPointF to = reader.readPoint();
            if (!path.isEmpty()) {
                throw FennicPathException(FennicPathError::pathNotEmpty);
            }
            path.moveTo(to);
            break;
        }
        case 1:
            path.lineTo(reader.readPoint());
            break;
        case 2: {
            const QPointF control = reader.readPoint();
            path.quadTo(control, reader.readPoint());
            break;
        }
        case 3: {
            const QPointF control1 = reader.readPoint();
            const QPointF control2 = reader.readPoint();
            path.cubicTo(control1, control2, reader.readPoint());
            break;
        }
        default:
            path.close();
            break;
        }
    }
    return path;
}

} // namespace fennic_model
