#pragma once

#include <platform/archive/ArchiveObject.hpp>

#include <QRectF>

namespace fennic_model {

// The drawing product's objects are only ever read: each is made by decoding and none can be archived again.
// Encoding one stops the program with "UNIMPLEMENTED".
class FennicObject : public platform::archive::Codable {
public:
    void encode(platform::archive::KeyedEncoder& encoder) const override;
};

// (+inf, +inf, 0, 0): the rectangle of an absent "bounds" or "canvasFrame".
[[nodiscard]] QRectF nullRect();
[[nodiscard]] bool isNullRect(const QRectF& rect);

} // namespace fennic_model
