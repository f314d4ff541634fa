#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace platform::errors {

// An error enumeration whose cases can be described: `describe(code)` is found next to the enumeration. (Written
// without <concepts>, which Qt's moc cannot read, since headers with signals include this one.)
template <typename Code>
concept DescribedError = std::is_enum_v<Code> && requires(Code code) { std::string(describe(code)); };

// The one exception shape of the system: it carries one case of a component's error enumeration and an
// optional detail (a key path, a file name, the library's own message). Components name theirs
// `using XException = platform::errors::CodedException<XError>;`.
template <DescribedError Code> class CodedException : public std::runtime_error {
public:
    explicit CodedException(Code code, std::string detail = {})
        : std::runtime_error(message(code, detail))
        , code_(code)
        , detail_(std::move(detail))
    {
    }

    // A detail given as a text type of another library (anything with toStdString(), such as QString).
    template <typename Text>
        requires requires(const Text& text) { std::string(text.toStdString()); }
    CodedException(Code code, const Text& detail)
        : CodedException(code, detail.toStdString())
    {
    }

    [[nodiscard]] Code code() const noexcept { return code_; }
    [[nodiscard]] const std::string& detail() const noexcept { return detail_; }

    // Errors are values: equal when they carry the same case and detail.
    friend bool operator==(const CodedException& a, const CodedException& b)
    {
        return a.code_ == b.code_ && a.detail_ == b.detail_;
    }

private:
    static std::string message(Code code, std::string_view detail)
    {
        std::string text = describe(code);
        if (!detail.empty()) {
            text.append(": ").append(detail);
        }
        return text;
    }

    Code code_;
    std::string detail_;
};

} // namespace platform::errors
