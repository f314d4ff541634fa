#include <ComposerView/GraphicsChooserViewController.hpp>

#include <platform/ui/NamedAssets.hpp>

#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace composer_view {

GraphicsChooserCollectionViewCell::GraphicsChooserCollectionViewCell(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(reuseIdentifier);
}

void GraphicsChooserCollectionViewCell::setContents(QImage image)
{
    contents_ = std::move(image);
    update();
}

void GraphicsChooserCollectionViewCell::prepareForReuse()
{
    thumbnailKey.reset();
    contents_ = QImage();
    update();
}

void GraphicsChooserCollectionViewCell::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (const auto background = platform::ui::namedColor(QStringLiteral("standardBackground"))) {
        painter.fillRect(rect(), *background);
    }
    if (contents_.isNull()) {
        return;
    }
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSize fitted = contents_.size().scaled(size(), Qt::KeepAspectRatio);
    painter.drawImage(
        QRect(QPoint((width() - fitted.width()) / 2, (height() - fitted.height()) / 2), fitted), contents_);
}

GraphicsChooserCollectionViewController::GraphicsChooserCollectionViewController(GraphicsChooserFilter filter,
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject, common::ChooserCloseCallback closeCallback)
    : filter_(std::move(filter))
    , addAssetSubject_(std::move(addAssetSubject))
    , closeCallback_(std::move(closeCallback))
{
}

QSize GraphicsChooserCollectionViewController::itemSize(int width)
{
    const int side = std::max(1, width);
    return { side, std::max(1, static_cast<int>(std::lround(side * 7.0 / 23.0))) };
}

std::unique_ptr<QWidget> GraphicsChooserCollectionViewController::loadView()
{
    return common::makeGridRootView(collectionView_);
}

void GraphicsChooserCollectionViewController::viewDidLoad()
{
    collectionView_->setBackgroundColorName(QStringLiteral("standardPanelBackground"));
    collectionView_->setDataSource({
        [this] { return static_cast<int>(filteredDocuments.size()); },
        [] { return new GraphicsChooserCollectionViewCell; },
        {},
        [](QWidget& cell) { static_cast<GraphicsChooserCollectionViewCell&>(cell).prepareForReuse(); },
        {},
    });
}

void GraphicsChooserCollectionViewController::viewWillAppear(bool)
{
    updateItemSize();
}

void GraphicsChooserCollectionViewController::traitCollectionDidChange(const platform::ui::TraitCollection&)
{
    updateItemSize();
}

void GraphicsChooserCollectionViewController::updateItemSize()
{
    ViewController* parent = parentViewController();
    if (parent == nullptr || !parent->isViewLoaded() || !collectionView_) {
        return;
    }
    common::ChooserGridView::Layout layout = collectionView_->layout();
    const QSize size = itemSize(
        parent->view()->width() - layout.sectionInsets.left() - layout.sectionInsets.right());
    if (layout.itemSize.width() == size.width()) {
        return;
    }
    layout.itemSize = size;
    collectionView_->setLayout(layout);
}

GraphicsChooserViewController::GraphicsChooserViewController(GraphicsChooserFilter filter,
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject, common::ChooserCloseCallback closeCallback)
    : filter_(filter)
    , closeControl_(closeCallback)
    , graphicsChooserCollectionViewController_(std::make_shared<GraphicsChooserCollectionViewController>(
          std::move(filter), std::move(addAssetSubject), std::move(closeCallback)))
{
}

std::unique_ptr<QWidget> GraphicsChooserViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    searchBar_ = new QLineEdit;
    searchBar_->setFixedHeight(44);
    containerView_ = new QWidget;
    layout->addWidget(searchBar_);
    layout->addWidget(containerView_, 1);
    return view;
}

void GraphicsChooserViewController::viewDidLoad()
{
    embedChild(graphicsChooserCollectionViewController_, containerView_);
    auto& grid = *graphicsChooserCollectionViewController_;
    grid.searchString.reset();
    grid.filteredDocuments = grid.documents;
    connect(searchBar_, &QLineEdit::editingFinished, this, [this] { searchEditingEnded(); });
    grid.collectionView()->didRequestClose = [this] { closeControl_.closeFromKeys(*this); };
}

void GraphicsChooserViewController::searchEditingEnded()
{
    auto& grid = *graphicsChooserCollectionViewController_;
    const QString text = searchBar_->text();
    grid.searchString = text.isEmpty() ? std::nullopt : std::optional<QString>(text.toLower());
    grid.filteredDocuments = grid.documents;
}

void GraphicsChooserViewController::viewWillAppear(bool)
{
    if (closeControl_.install(*this) == common::ChooserCloseControl::Setting::presented) {
        graphicsChooserCollectionViewController_->shouldCloseAfterSelection = true;
    }
}

} // namespace composer_view
