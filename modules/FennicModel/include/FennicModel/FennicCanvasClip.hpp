#pragma once

#include <FennicModel/FennicObject.hpp>

#include <QRectF>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

namespace platform::archive {
class KeyedDecoder;
}

namespace fennic_model {

// A clip of a document: a composition, a drawing sequence, an image clip or a text clip. The reader replaces its
// GUID after linking; the duration is counted in the document's ticks (30 a second).
class FennicCanvasClip : public FennicObject {
public:
    static constexpr std::string_view className = "ZQUnmanagedCanvasClip";

    struct BaseFields {
        QString guid;
        QRectF bounds;
        QRectF canvasFrame;
    };

    explicit FennicCanvasClip(BaseFields fields)
        : base_(std::move(fields))
    {
    }

    [[nodiscard]] const QString& guid() const { return base_.guid; }
    void setGuid(QString guid) { base_.guid = std::move(guid); }
    [[nodiscard]] const QRectF& bounds() const { return base_.bounds; }
    [[nodiscard]] const QRectF& canvasFrame() const { return base_.canvasFrame; }

    // Computed on first read and kept; setting replaces the kept value.
    [[nodiscard]] double durationInTicks() const;
    void setDurationInTicks(double duration) { duration_ = duration; }

    [[nodiscard]] std::string_view archiveClassName() const override { return className; }
    // The base class on its own: a clip without content.
    static std::shared_ptr<const FennicCanvasClip> decode(platform::archive::KeyedDecoder& decoder);
    // "guid" (required), "bounds" and "canvasFrame" (the null rectangle when absent); nothing when the GUID is
    // missing or a rectangle is not finite (the null rectangle excepted).
    static std::optional<BaseFields> decodeBase(platform::archive::KeyedDecoder& decoder);

protected:
    // The base class has no length of its own.
    [[nodiscard]] virtual double computeDurationInTicks() const { return 0; }

private:
    BaseFields base_;
    mutable std::optional<double> duration_;
};

} // namespace fennic_model
