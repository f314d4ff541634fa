#pragma once

#include <QImage>
#include <QString>
#include <QWidget>

#include <optional>

namespace resource_chooser_feature {

// One resource: its picture, or a movie's first frame, filling the cell.
class ResourceChooserCollectionViewCell final : public QWidget {
public:
    static inline const QString reuseIdentifier = QStringLiteral("ResourceChooserCollectionViewCell");

    explicit ResourceChooserCollectionViewCell(QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<QString>& assetUrl() const { return assetUrl_; }
    // Loads the thumbnail at once: "jpg" files are read, "mov" files give their first frame, anything else
    // (also "JPG" or "MOV") shows nothing.
    void setAssetUrl(std::optional<QString> file);
    [[nodiscard]] const QImage& image() const { return image_; }
    void prepareForReuse();

    // The height for a width: the picture's aspect, or `fallback` without a picture.
    [[nodiscard]] int preferredHeight(int width, int fallback) const;

    [[nodiscard]] static QImage thumbnail(const QString& file);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<QString> assetUrl_;
    QImage image_;
};

} // namespace resource_chooser_feature
