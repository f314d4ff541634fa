#pragma once

#include <FennicModel/FennicCanvasClip.hpp>

#include <QColor>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

namespace fennic_model {

enum class FennicWrapMode : std::int64_t {
    wordWrap = 0,
    noWrap = 1,
};

class FennicTextClip final : public FennicCanvasClip {
public:
    static constexpr std::string_view className = "ZQUnmanagedTextClip";

    struct Fields {
        QString text;
        QString fontName;
        float fontSize = 0;
        // The raw value as stored, any value accepted.
        std::int64_t textAlignment = 0;
        QColor textColor;
        FennicWrapMode textWrapMode = FennicWrapMode::wordWrap;
        std::optional<QColor> backgroundColor;
        float borderSize = 0;
    };

    FennicTextClip(BaseFields base, Fields fields)
        : FennicCanvasClip(std::move(base))
        , fields_(std::move(fields))
    {
    }

    [[nodiscard]] const Fields& fields() const { return fields_; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // Nothing without text, font name or text colour, or for a wrap mode other than 0 and 1.
    static std::shared_ptr<const FennicTextClip> decode(platform::archive::KeyedDecoder& decoder);

private:
    Fields fields_;
};

} // namespace fennic_model
