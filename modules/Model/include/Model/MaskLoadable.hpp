#pragma once

#include <QUrl>

namespace model {

// The mask image of a layer, shared by reference between copies of the layer. A layer compares and hashes its
// mask by the image file's URL alone.
class MaskLoadable {
public:
    explicit MaskLoadable(QUrl url)
        : url_(std::move(url))
    {
    }
    virtual ~MaskLoadable() = default;
    MaskLoadable(const MaskLoadable&) = delete;
    MaskLoadable& operator=(const MaskLoadable&) = delete;

    [[nodiscard]] const QUrl& url() const { return url_; }

private:
    QUrl url_;
};

} // namespace model
