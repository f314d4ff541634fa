#include <PropLibraryView/PropLibraryViewController.hpp>

#include <Common/DebugLog.hpp>

#include <platform/settings/UserDefaults.hpp>
#include <platform/ui/NamedAssets.hpp>

#include <QVBoxLayout>

namespace prop_library_view {

PropLibraryViewController::PropLibraryViewController(
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject, common::ChooserCloseCallback closeCallback)
    : PropLibraryViewController(std::move(addAssetSubject), std::move(closeCallback),
        CloudKitPropLibraryManager::shared(), platform::settings::UserDefaults::standard())
{
}

PropLibraryViewController::PropLibraryViewController(
    platform::reactive::PublishSubject<asset_info::AssetInfo> addAssetSubject, common::ChooserCloseCallback closeCallback,
    CloudKitPropLibraryManager& manager, platform::settings::UserDefaults& defaults)
    : manager_(manager)
    , defaults_(defaults)
    , closeControl_(closeCallback)
    , propLibraryCollectionViewController_(std::make_shared<PropLibraryCollectionViewController>(
          manager, std::move(addAssetSubject), std::move(closeCallback)))
{
}

std::unique_ptr<QWidget> PropLibraryViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    searchBar_ = new QLineEdit;
    searchBar_->setPlaceholderText(QStringLiteral("filter with space-separated tags"));
    searchBar_->setFixedHeight(searchBarHeight);
    searchBar_->setClearButtonEnabled(true);
    containerView_ = new QWidget;
    // The grid fills the container at every size, not only at the size it was put in with.
    auto* container = new QVBoxLayout(containerView_);
    container->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(searchBar_);
    layout->addWidget(containerView_, 1);
    return view;
}

void PropLibraryViewController::viewDidLoad()
{
    view()->setAutoFillBackground(true);
    if (const auto background = platform::ui::namedColor(QStringLiteral("standardBackground"))) {
        QPalette palette = view()->palette();
        palette.setColor(QPalette::Window, *background);
        view()->setPalette(palette);
    }
    // Return, Enter or leaving the field ends editing; typing alone changes nothing.
    connect(searchBar_, &QLineEdit::editingFinished, this, [this] { updateSearchString(searchBar_->text()); });
    embedChild(propLibraryCollectionViewController_, containerView_);
    propLibraryCollectionViewController_->didRequestClose = [this] { closeControl_.closeFromKeys(*this); };
}

void PropLibraryViewController::updateSearchString(const QString& text)
{
    manager_.setSearchString(text.toLower());
}

void PropLibraryViewController::viewWillAppear(bool)
{
    const std::optional<QString> remembered = defaults_.string(searchStringKey);
    searchBar_->setText(remembered.value_or(QString()));
    manager_.setSearchString(remembered);
    if (closeControl_.install(*this) == common::ChooserCloseControl::Setting::presented) {
        propLibraryCollectionViewController_->setShouldCloseAfterSelection(true);
    }
}

void PropLibraryViewController::viewWillDisappear(bool)
{
    if (const std::optional<QString>& searchString = manager_.searchString()) {
        defaults_.setString(searchStringKey, *searchString);
    } else {
        defaults_.remove(searchStringKey);
    }
    if (!defaults_.synchronize()) {
        common::debugLog(common::DLogWarningLevel::error, QStringLiteral("ERROR: the search string was not saved"));
    }
}

} // namespace prop_library_view
