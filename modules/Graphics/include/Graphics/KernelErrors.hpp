#pragma once

#include <optional>
#include <stdexcept>
#include <string>

namespace graphics {

enum class SegmentError { unexpectedCondition };

enum class ChainError { elementsBadFromChain, elementsBadToChain, isOrderedBeforeBadParams, isOrderedBeforeFailed };

enum class IntersectionError { unexpectedCondition };

std::string describe(SegmentError error);
std::string describe(ChainError error);
std::string describe(IntersectionError error);

// The exception that carries one error case of the geometry kernel.
template <typename Code> class KernelException : public std::runtime_error {
public:
    explicit KernelException(Code code)
        : std::runtime_error(describe(code))
        , code_(code)
    {
    }

    Code code() const { return code_; }

private:
    Code code_;
};

using SegmentException = KernelException<SegmentError>;
using ChainException = KernelException<ChainError>;
using IntersectionException = KernelException<IntersectionError>;

inline int rawValue(ChainError error)
{
    return static_cast<int>(error);
}

inline std::optional<ChainError> chainErrorFromRawValue(int raw)
{
    if (raw < 0 || raw > static_cast<int>(ChainError::isOrderedBeforeFailed)) {
        return std::nullopt;
    }
    return static_cast<ChainError>(raw);
}

} // namespace graphics
