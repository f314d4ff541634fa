#include "BinaryPlistGuard.hpp"

#include <platform/archive/PropertyListError.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace platform::archive::detail {
namespace {

constexpr std::size_t headerSize = 8;
constexpr std::size_t trailerSize = 32;

[[noreturn]] void fail(PropertyListError error, const std::string& detail)
{
    throw PropertyListException(error, detail);
}

[[noreturn]] void malformed(const std::string& detail)
{
    fail(PropertyListError::malformed, "damaged binary property list: " + detail);
}

class Walker {
public:
    Walker(const QByteArray& bytes, const PropertyListLimits& limits)
        : bytes_(bytes)
        , limits_(limits)
    {
    }

    void run()
    {
        const auto size = static_cast<std::size_t>(bytes_.size());
        if (size < headerSize + trailerSize) {
            malformed("too short");
        }
        const std::size_t trailer = size - trailerSize;
        offsetSize_ = byteAt(trailer + 6);
        refSize_ = byteAt(trailer + 7);
        const std::uint64_t objectCount = readUnsigned(trailer + 8, 8);
        const std::uint64_t top = readUnsigned(trailer + 16, 8);
        tableStart_ = readUnsigned(trailer + 24, 8);
        if (offsetSize_ < 1 || offsetSize_ > 8 || refSize_ < 1 || refSize_ > 8) {
            malformed("bad integer sizes in the trailer");
        }
        if (objectCount == 0 || top >= objectCount) {
            malformed("bad object count or top object");
        }
        if (objectCount > limits_.maxValues) {
            fail(PropertyListError::tooManyObjects, "the object table holds more entries than allowed");
        }
        if (tableStart_ < headerSize || tableStart_ > trailer || objectCount > (trailer - tableStart_) / offsetSize_) {
            malformed("the offset table lies outside the file");
        }
        objectCount_ = static_cast<std::size_t>(objectCount);
        expanded_.assign(objectCount_, 0);
        state_.assign(objectCount_, State::unvisited);
        visit(static_cast<std::size_t>(top), 1);
    }

private:
    enum class State : std::uint8_t { unvisited, active, done };

    [[nodiscard]] std::uint8_t byteAt(std::size_t index) const
    {
        return static_cast<std::uint8_t>(bytes_[static_cast<qsizetype>(index)]);
    }

    [[nodiscard]] std::uint64_t readUnsigned(std::size_t at, std::size_t width) const
    {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value = (value << 8) | byteAt(at + i);
        }
        return value;
    }

    // Objects live between the header and the offset table.
    void requireInside(std::size_t at, std::uint64_t length) const
    {
        if (at > tableStart_ || length > tableStart_ - at) {
            malformed("an object runs past its area");
        }
    }

    [[nodiscard]] std::size_t offsetOf(std::size_t index) const
    {
        const std::uint64_t offset = readUnsigned(tableStart_ + index * offsetSize_, offsetSize_);
        if (offset < headerSize || offset >= tableStart_) {
            malformed("an object offset points outside the object area");
        }
        return static_cast<std::size_t>(offset);
    }

    // Reads the count of a data, string or container object; advances `at` past the marker and count.
    std::uint64_t readCount(std::size_t& at, std::uint8_t marker) const
    {
        ++at;
        const std::uint8_t low = marker & 0x0F;
        if (low != 0x0F) {
            return low;
        }
        requireInside(at, 1);
        const std::uint8_t intMarker = byteAt(at);
        if ((intMarker & 0xF0) != 0x10 || (intMarker & 0x0F) > 3) {
            malformed("bad length of an object");
        }
        const std::size_t width = std::size_t { 1 } << (intMarker & 0x0F);
        ++at;
        requireInside(at, width);
        const std::uint64_t count = readUnsigned(at, width);
        at += width;
        return count;
    }

    void addExpanded(std::size_t index, std::uint64_t amount)
    {
        const std::uint64_t cap = limits_.maxValues + 1;
        expanded_[index] = std::min<std::uint64_t>(cap, expanded_[index] + amount);
    }

    [[nodiscard]] std::size_t readRef(std::size_t at) const
    {
        const std::uint64_t ref = readUnsigned(at, refSize_);
        if (ref >= objectCount_) {
            malformed("a reference points past the object table");
        }
        return static_cast<std::size_t>(ref);
    }

    // The library takes keys as C strings, so a key must be a string without NUL characters.
    void requireKeyString(std::size_t index) const
    {
        std::size_t at = offsetOf(index);
        const std::uint8_t marker = byteAt(at);
        const std::uint8_t type = marker & 0xF0;
        if (type != 0x50 && type != 0x60) {
            malformed("a dictionary key is not a string");
        }
        const std::uint64_t length = readCount(at, marker);
        if (holdsNul(at, length, type == 0x60 ? 2 : 1)) {
            malformed("a dictionary key holds a NUL character");
        }
    }

    // Whether the `length` units of text at `at` (1 byte each, or 2 for UTF-16) hold a NUL character.
    [[nodiscard]] bool holdsNul(std::size_t at, std::uint64_t length, std::uint64_t unitSize) const
    {
        if (length > (tableStart_ - at) / unitSize) {
            malformed("an object runs past its area");
        }
        for (std::uint64_t unit = 0; unit < length; ++unit) {
            const std::size_t position = at + static_cast<std::size_t>(unit * unitSize);
            if (byteAt(position) == 0 && (unitSize == 1 || byteAt(position + 1) == 0)) {
                return true;
            }
        }
        return false;
    }

    // The library cuts text at a NUL or keeps it, depending on the form, and no property list written here can
    // hold one: a string with a NUL is refused rather than read differently from what was stored.
    void requireStringWithoutNul(std::size_t at, std::uint64_t length, std::uint64_t unitSize) const
    {
        if (holdsNul(at, length, unitSize)) {
            fail(PropertyListError::unsupportedValue, "a string holds a NUL character");
        }
    }

    void visit(std::size_t index, std::size_t depth)
    {
        if (depth > limits_.maxDepth) {
            fail(PropertyListError::tooDeep, "containers are nested deeper than allowed");
        }
        if (state_[index] == State::active) {
            malformed("a container contains itself");
        }
        if (state_[index] == State::done) {
            return;
        }
        state_[index] = State::active;
        expanded_[index] = 1;
        std::size_t at = offsetOf(index);
        const std::uint8_t marker = byteAt(at);
        const std::uint8_t low = marker & 0x0F;
        switch (marker & 0xF0) {
        case 0x00:
            if (marker != 0x08 && marker != 0x09) {
                malformed("unknown object marker");
            }
            break;
        case 0x10:
            if (low > 4) {
                malformed("integer wider than 16 bytes");
            }
            requireInside(at + 1, std::uint64_t { 1 } << low);
            break;
        case 0x20:
            if (low != 2 && low != 3) {
                malformed("real of unsupported width");
            }
            requireInside(at + 1, std::uint64_t { 1 } << low);
            break;
        case 0x30:
            if (marker != 0x33) {
                malformed("date of unsupported width");
            }
            requireInside(at + 1, 8);
            break;
        case 0x40: {
            const std::uint64_t length = readCount(at, marker);
            requireInside(at, length);
            break;
        }
        case 0x50: {
            const std::uint64_t length = readCount(at, marker);
            requireInside(at, length);
            requireStringWithoutNul(at, length, 1);
            break;
        }
        case 0x60: {
            const std::uint64_t length = readCount(at, marker);
            requireStringWithoutNul(at, length, 2);
            break;
        }
        case 0x80:
            requireInside(at + 1, std::uint64_t { low } + 1);
            break;
        case 0xA0:
        case 0xC0:
        case 0xD0: {
            const std::uint64_t count = readCount(at, marker);
            const std::uint64_t refs = (marker & 0xF0) == 0xD0 ? 2 : 1;
            if (count > (tableStart_ - at) / refSize_ / refs) {
                malformed("an object runs past its area");
            }
            if (count > limits_.maxValues) {
                fail(PropertyListError::tooManyObjects, "a container holds more entries than allowed");
            }
            const auto total = static_cast<std::size_t>(count * refs);
            for (std::size_t i = 0; i < total; ++i) {
                const std::size_t child = readRef(at + i * refSize_);
                if ((marker & 0xF0) == 0xD0 && i < count) {
                    requireKeyString(child);
                }
                visit(child, depth + 1);
                addExpanded(index, expanded_[child]);
                if (expanded_[index] > limits_.maxValues) {
                    fail(PropertyListError::tooManyObjects, "the property list expands to more values than allowed");
                }
            }
            break;
        }
        default:
            malformed("unknown object marker");
        }
        state_[index] = State::done;
    }

    const QByteArray& bytes_;
    const PropertyListLimits& limits_;
    std::size_t offsetSize_ = 0;
    std::size_t refSize_ = 0;
    std::size_t tableStart_ = 0;
    std::size_t objectCount_ = 0;
    std::vector<std::uint64_t> expanded_;
    std::vector<State> state_;
};

} // namespace

void checkBinaryPropertyList(const QByteArray& bytes, const PropertyListLimits& limits)
{
    Walker(bytes, limits).run();
}

} // namespace platform::archive::detail
