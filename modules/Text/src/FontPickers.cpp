#include <Text/FontNamesTableViewController.hpp>

#include <platform/text/Fonts.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QHeaderView>
#include <QKeyEvent>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace text {

namespace {

constexpr int accessoryColumnWidth = 36;

// One column of rows, and a narrow one for the disclosure buttons; Return chooses the current row.
class FontTable final : public QTreeWidget {
public:
    std::function<void(int row)> didChoose;

    FontTable()
    {
        setColumnCount(2);
        setHeaderHidden(true);
        setRootIsDecorated(false);
        setIndentation(0);
        setFrameShape(QFrame::NoFrame);
        setSelectionMode(QAbstractItemView::SingleSelection);
        header()->setStretchLastSection(false);
        header()->setSectionResizeMode(0, QHeaderView::Stretch);
        header()->setSectionResizeMode(1, QHeaderView::Fixed);
        header()->resizeSection(1, accessoryColumnWidth);
        connect(this, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item, int) {
            if (didChoose) {
                didChoose(indexOfTopLevelItem(item));
            }
        });
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && currentItem() != nullptr
            && didChoose) {
            didChoose(indexOfTopLevelItem(currentItem()));
            return;
        }
        QTreeWidget::keyPressEvent(event);
    }
};

// Drawn in the face at the rows' size.
QFont rowFont(const QFont& descriptor)
{
    QFont font = platform::text::fontAtSize(descriptor, FontNamesTableViewController::rowFontSize);
    font.setPixelSize(FontNamesTableViewController::rowFontSize);
    return font;
}

std::unique_ptr<QWidget> tableContainer(QTreeWidget* table)
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(table);
    return view;
}

void hand(const std::weak_ptr<FontPickerDelegate>& delegate, const QFont& descriptor)
{
    if (const auto receiver = delegate.lock()) {
        receiver->fontPickerDidPickFontDescriptor(descriptor);
    }
}

} // namespace

QFont familyDescriptor(const QString& familyName)
{
    QFont descriptor;
    descriptor.setFamily(familyName);
    return descriptor;
}

FontNamesTableViewController::FontNamesTableViewController(CommonFonts& commonFonts)
    : commonFonts_(commonFonts)
{
}

std::unique_ptr<QWidget> FontNamesTableViewController::loadView()
{
    auto* table = new FontTable;
    tableView_ = table;
    table->didChoose = [this](int row) { selectRow(row); };
    return tableContainer(table);
}

void FontNamesTableViewController::viewDidLoad()
{
    // A list built before shows at once.
    if (const auto& cached = commonFonts_.cachedFontFamilyNamesAndDescriptors()) {
        show(*cached);
        return;
    }
    const QPointer<FontNamesTableViewController> weakSelf(this);
    commonFonts_.loadFontFamilyNamesAndDescriptors().then([weakSelf](const FontFamilyList& families) {
        if (weakSelf) {
            weakSelf->show(families);
        }
    });
}

void FontNamesTableViewController::show(FontFamilyList families)
{
    _fontFamilyNamesAndDescriptors = std::move(families);
    tableView_->clear();
    for (std::size_t row = 0; row < _fontFamilyNamesAndDescriptors.size(); ++row) {
        const auto& family = _fontFamilyNamesAndDescriptors[row];
        auto* item = new QTreeWidgetItem(tableView_, { family.familyName });
        item->setFont(0, rowFont(family.descriptors.front()));
        if (family.descriptors.size() >= 2) {
            auto* disclosure = new QToolButton;
            disclosure->setArrowType(Qt::RightArrow);
            disclosure->setAutoRaise(true);
            disclosure->setToolTip(tr("Faces of %1").arg(family.familyName));
            const int index = static_cast<int>(row);
            connect(disclosure, &QToolButton::clicked, this, [this, index] { showStyles(index); });
            tableView_->setItemWidget(item, 1, disclosure);
        }
    }
}

QWidget* FontNamesTableViewController::accessoryView(int row) const
{
    QTreeWidgetItem* item = tableView_ != nullptr ? tableView_->topLevelItem(row) : nullptr;
    return item != nullptr ? tableView_->itemWidget(item, 1) : nullptr;
}

void FontNamesTableViewController::selectRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= _fontFamilyNamesAndDescriptors.size()) {
        return;
    }
    hand(delegate_, familyDescriptor(_fontFamilyNamesAndDescriptors[static_cast<std::size_t>(row)].familyName));
    tableView_->clearSelection();
    dismiss(true);
}

std::shared_ptr<FontStylesTableViewController> FontNamesTableViewController::showStyles(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= _fontFamilyNamesAndDescriptors.size()) {
        return nullptr;
    }
    const auto& family = _fontFamilyNamesAndDescriptors[static_cast<std::size_t>(row)];
    auto styles = std::make_shared<FontStylesTableViewController>();
    styles->setDelegate(delegate_);
    styles->setFontDescriptors(family.descriptors);
    styles->setTitle(family.familyName);
    if (auto* navigation = navigationController()) {
        navigation->pushViewController(styles, true);
    }
    return styles;
}

std::unique_ptr<QWidget> FontStylesTableViewController::loadView()
{
    auto* table = new FontTable;
    tableView_ = table;
    table->didChoose = [this](int row) { selectRow(row); };
    return tableContainer(table);
}

void FontStylesTableViewController::viewDidLoad()
{
    for (const QFont& descriptor : fontDescriptors_) {
        auto* item = new QTreeWidgetItem(tableView_, { descriptor.styleName() });
        item->setFont(0, rowFont(descriptor));
    }
}

void FontStylesTableViewController::selectRow(int row)
{
    if (row < 0 || static_cast<std::size_t>(row) >= fontDescriptors_.size()) {
        return;
    }
    hand(delegate_, fontDescriptors_[static_cast<std::size_t>(row)]);
    tableView_->clearSelection();
    dismiss(true);
}

} // namespace text
