#pragma once

#include <PropLibraryView/PropLibraryProtocols.hpp>

#include <QColor>
#include <QWidget>

namespace prop_library_view {

// One prop's thumbnail, fitted with its aspect kept.
class PropLibraryCollectionViewCell final : public QWidget, public PropLibraryThumbnailImageConsumer {
public:
    static inline const QString reuseIdentifier = QStringLiteral("PropLibraryCollectionViewCell");

    explicit PropLibraryCollectionViewCell(QWidget* parent = nullptr);

    [[nodiscard]] const std::optional<QString>& propId() const override { return propId_; }
    void setPropId(std::optional<QString> propId) override { propId_ = std::move(propId); }
    void setThumbnailImage(const QImage& image) override;
    [[nodiscard]] std::weak_ptr<const void> consumerLifetime() const override { return lifetime_; }

    [[nodiscard]] const QImage& image() const { return image_; }
    void prepareForReuse();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    std::optional<QString> propId_;
    QImage image_;
    std::optional<QColor> background_;
    std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
};

} // namespace prop_library_view
