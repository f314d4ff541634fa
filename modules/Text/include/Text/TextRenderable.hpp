#pragma once

#include <Model/FontAtlas.hpp>
#include <Model/TextElement.hpp>

#include <platform/hashing/Hasher.hpp>

#include <QColor>
#include <QFont>
#include <QString>

#include <optional>

namespace text {

// Everything needed to draw a laid-out text, as one comparable and hashable value.
class TextRenderable {
public:
    TextRenderable(QString text, model::FontAtlas fontAtlas, QFont fontDescriptor, std::optional<QColor> fillColor,
        QColor textColor, model::TextAlignment alignment);

    [[nodiscard]] const QString& text() const { return text_; }
    [[nodiscard]] const model::FontAtlas& fontAtlas() const { return fontAtlas_; }
    [[nodiscard]] const QFont& fontDescriptor() const { return fontDescriptor_; }
    // None: clear.
    [[nodiscard]] const std::optional<QColor>& fillColor() const { return fillColor_; }
    [[nodiscard]] const QColor& textColor() const { return textColor_; }
    [[nodiscard]] model::TextAlignment alignment() const { return alignment_; }

    // Field by field in declaration order.
    friend bool operator==(const TextRenderable& a, const TextRenderable& b);
    // The fields in declaration order; the fill colour as the marker 0 when absent, else 1 and the colour.
    void hash(platform::hashing::Hasher& hasher) const;

private:
    QString text_;
    model::FontAtlas fontAtlas_;
    QFont fontDescriptor_;
    std::optional<QColor> fillColor_;
    QColor textColor_;
    model::TextAlignment alignment_;
};

} // namespace text
