#pragma once

#include <AssetInfo/AssetInfo.hpp>
#include <Common/ChooserCloseControl.hpp>
#include <Common/ChooserGridView.hpp>
#include <Model/ElementDocument.hpp>

#include <platform/reactive/Subjects.hpp>
#include <platform/ui/ViewController.hpp>

#include <QLineEdit>
#include <QPointer>
#include <QUuid>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace composer_view {

// Which documents the graphics chooser offers: compositions (other than the one being edited) or animations.
class GraphicsChooserFilter {
public:
    struct Composition {
        QUuid currentCompositionUUID;
        friend bool operator==(const Composition&, const Composition&) = default;
    };
    struct Animation {
        friend bool operator==(const Animation&, const Animation&) = default;
    };

    static GraphicsChooserFilter composition(QUuid currentCompositionUUID) { return { Composition { currentCompositionUUID } }; }
    static GraphicsChooserFilter animation() { return { Animation {} }; }

    // None for the animation filter.
    [[nodiscard]] std::optional<QUuid> currentCompositionUUID() const
    {
        const auto* value = std::get_if<Composition>(&value_);
        return value != nullptr ? std::optional<QUuid>(value->currentCompositionUUID) : std::nullopt;
    }
    [[nodiscard]] bool isAnimation() const { return std::holds_alternative<Animation>(value_); }

    friend bool operator==(const GraphicsChooserFilter&, const GraphicsChooserFilter&) = default;

private:
    GraphicsChooserFilter(std::variant<Composition, Animation> value)
        : value_(std::move(value))
    {
    }
    std::variant<Composition, Animation> value_;
};

// One document: its thumbnail, named by `thumbnailKey`, filling the cell with its aspect kept.
class GraphicsChooserCollectionViewCell final : public QWidget {
public:
    static inline const QString reuseIdentifier = QStringLiteral("GraphicsChooserCollectionViewCell");

    explicit GraphicsChooserCollectionViewCell(QWidget* parent = nullptr);

    std::optional<QString> thumbnailKey;
    [[nodiscard]] const QImage& contents() const { return contents_; }
    void setContents(QImage image);
    void prepareForReuse();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage contents_;
};

// The grid of the graphics chooser: one full-width row of 23 by 7 per document.
class GraphicsChooserCollectionViewController final : public platform::ui::ViewController {
public:
    GraphicsChooserCollectionViewController(GraphicsChooserFilter filter,
        platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        common::ChooserCloseCallback closeCallback);

    // The item of a grid whose parent is `width` wide, less the section's side insets: width by width × 7 / 23.
    [[nodiscard]] static QSize itemSize(int width);

    [[nodiscard]] const GraphicsChooserFilter& filter() const { return filter_; }
    std::vector<std::shared_ptr<const model::ElementDocument>> documents;
    std::vector<std::shared_ptr<const model::ElementDocument>> filteredDocuments;
    bool shouldCloseAfterSelection = false;
    // The search text in lower case.
    std::optional<QString> searchString;

    [[nodiscard]] common::ChooserGridView* collectionView() const { return collectionView_; }
    void updateItemSize();

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

private:
    GraphicsChooserFilter filter_;
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject_;
    common::ChooserCloseCallback closeCallback_;
    QPointer<common::ChooserGridView> collectionView_;
};

// A chooser of the user's own compositions or animations: a search field above the grid. Nothing opens it yet:
// where its documents come from, how the filter and the search narrow them, what a cell shows and what a choice
// publishes are still to be decided.
class GraphicsChooserViewController final : public platform::ui::ViewController {
public:
    GraphicsChooserViewController(GraphicsChooserFilter filter,
        platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject,
        common::ChooserCloseCallback closeCallback);

    [[nodiscard]] const std::shared_ptr<GraphicsChooserCollectionViewController>& graphicsChooserCollectionViewController() const
    {
        return graphicsChooserCollectionViewController_;
    }
    [[nodiscard]] QLineEdit* searchBar() const { return searchBar_; }
    [[nodiscard]] QPushButton* closeButton() const { return closeControl_.button(); }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void searchEditingEnded();

    GraphicsChooserFilter filter_;
    common::ChooserCloseControl closeControl_;
    std::shared_ptr<GraphicsChooserCollectionViewController> graphicsChooserCollectionViewController_;
    QPointer<QWidget> containerView_;
    QPointer<QLineEdit> searchBar_;
};

} // namespace composer_view
