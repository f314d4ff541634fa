#include <GalleryView/GalleryColors.hpp>
#include <GalleryView/GalleryViewController.hpp>

#include <AppSettings/AppSettings.hpp>
#include <Common/DebugLog.hpp>
#include <Common/LocalizedString.hpp>
#include <Common/Names.hpp>
#include <Common/NotificationCenter.hpp>
#include <Drawing/DrawingStoreData.hpp>
#include <HelpView/HelpSettings.hpp>
#include <PersistentStore/PersistentStore.hpp>
#include <Worker/ProjectDocuments.hpp>

#include <platform/ui/FileDrops.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QEvent>
#include <QFileInfo>
#include <QMenu>
#include <QScrollArea>
#include <QShortcut>

namespace gallery_view {

namespace {

constexpr int referenceViewInset = 128;

platform::ui::Button* headerButton(QWidget* parent, const QString& imageName, const QString& name)
{
    auto* button = new platform::ui::Button(parent);
    button->setImage(platform::ui::namedImage(imageName));
    button->setIconSize(QSize(26, 26));
    button->setAccessibleName(name);
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void fillBackground(QWidget* view, const QString& colorName)
{
    QPalette palette = view->palette();
    if (const auto color = galleryColor(colorName)) {
        palette.setColor(QPalette::Window, *color);
    }
    view->setPalette(palette);
    view->setAutoFillBackground(true);
}

} // namespace

GalleryViewController::GalleryViewController(GalleryEnvironment environment)
    : environment_(std::move(environment))
{
    const corvale::PackageServices services = environment_.packageServices();
    galleryCollectionViewController_
        = std::make_shared<GalleryCollectionViewController>(services.store, *environment_.center);
}

GalleryViewController::~GalleryViewController() = default;

std::unique_ptr<QWidget> GalleryViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    view->setObjectName(QStringLiteral("gallery"));
    searchBar_ = new QLineEdit;
    searchBar_->setPlaceholderText(QStringLiteral("filter with tags"));
    searchBar_->setClearButtonEnabled(true);
    addButton_ = headerButton(nullptr, QStringLiteral("plus"), QStringLiteral("add"));
    tutorialReferenceView_ = new QWidget(view.get());
    return view;
}

void GalleryViewController::viewDidLoad()
{
    QWidget* root = view();
    fillBackground(root, QStringLiteral("standardBackground"));
    headerView_ = new QWidget(root);
    fillBackground(headerView_, QStringLiteral("standardBackground"));
    helpButton_ = headerButton(headerView_, QStringLiteral("graduationcap"), QStringLiteral("help"));
    badgeLabel_ = new QLabel(QStringLiteral("New"), headerView_);
    QFont badgeFont = platform::ui::systemFont(10);
    badgeFont.setWeight(QFont::Medium);
    badgeLabel_->setFont(badgeFont);
    badgeLabel_->setAlignment(Qt::AlignCenter);
    QPalette badgePalette = badgeLabel_->palette();
    badgePalette.setColor(QPalette::WindowText, QColor(255, 59, 48));
    badgeLabel_->setPalette(badgePalette);
    badgeLabel_->setAttribute(Qt::WA_TransparentForMouseEvents);
    badgeLabel_->setVisible(environment_.helpSettings && environment_.helpSettings->isNewTutorialIndicatorVisible());
    settingsButton_ = headerButton(headerView_, QStringLiteral("gearshape"), QStringLiteral("settings"));
    searchBar_->setParent(headerView_);
    addButton_->setParent(headerView_);
    for (platform::ui::Button* button : { helpButton_.data(), settingsButton_.data(), addButton_.data() }) {
        if (const auto tint = galleryColor(QStringLiteral("standardButton"))) {
            button->setTintColor(*tint);
        }
    }

    QPointer<GalleryViewController> weak(this);
    environment_.center->notifications(common::NotificationName::elementDocumentEdited)
        .subscribe([weak](const common::Notification& notification) {
            if (weak) {
                weak->handleElementDocumentEdited(notification.userInfo);
            }
        })
        .disposed(galleryDocumentEditorObserver_);
    QPointer<QLabel> badge = badgeLabel_;
    environment_.center->notifications(common::NotificationName::tutorialIndicatorVisible)
        .subscribe([badge](const common::Notification& notification) {
            if (badge) {
                const QVariant value = notification.userInfo.value(
                    QString::fromLatin1(common::tutorialIndicatorVisibleKey.rawValue()));
                badge->setVisible(value.metaType() == QMetaType::fromType<bool>() && value.toBool());
            }
        })
        .disposed(tutorialIndicatorObserver_);

    galleryCollectionViewController_->view()->setParent(root);
    addChild(galleryCollectionViewController_);
    galleryCollectionViewController_->view()->show();
    headerView_->raise();
    root->installEventFilter(this);

    auto makeAction = [weak](auto operation) {
        return std::make_shared<ButtonAction>(
            [weak, operation](const QUuid& id, QPushButton* button, ButtonAction::Finished finished) {
                if (!weak) {
                    finished();
                    return;
                }
                operation(*weak, id, button, std::move(finished));
            });
    };
    GalleryCollectionViewController& collection = *galleryCollectionViewController_;
    collection.deleteAction = makeAction([](GalleryViewController& gallery, const QUuid& id, QPushButton*,
                                             ButtonAction::Finished finished) { gallery.deleteProject(id, finished); });
    collection.duplicateAction = makeAction([](GalleryViewController& gallery, const QUuid& id, QPushButton*,
                                                ButtonAction::Finished finished) { gallery.duplicateProject(id, finished); });
    collection.exportAction = makeAction(
        [](GalleryViewController& gallery, const QUuid& id, QPushButton* button, ButtonAction::Finished finished) {
            gallery.exportProject(id, button, finished);
        });
    collection.viewAction = makeAction([](GalleryViewController& gallery, const QUuid& id, QPushButton*,
                                           ButtonAction::Finished finished) { gallery.viewProject(id, finished); });
    collection.searchStr = searchBar_->text().isEmpty() ? std::nullopt : std::optional(searchBar_->text());
    collection.applyFilter();

    QObject::connect(helpButton_, &QPushButton::clicked, this, [this] { showHelp(); });
    QObject::connect(settingsButton_, &QPushButton::clicked, this, [this] { showSettings(); });
    QObject::connect(addButton_, &QPushButton::clicked, this, [this] { showNewProjectMenu(); });
    QObject::connect(searchBar_, &QLineEdit::returnPressed, this, [this] {
        searchBar_->clearFocus();
        galleryCollectionViewController_->scrollArea()->setFocus();
    });
    QObject::connect(searchBar_, &QLineEdit::editingFinished, this, [this] { searchBarTextDidEndEditing(); });

    auto shortcut = [root](const QKeySequence& keys, auto work) {
        auto* item = new QShortcut(keys, root);
        item->setContext(Qt::WidgetWithChildrenShortcut);
        QObject::connect(item, &QShortcut::activated, root, work);
    };
    shortcut(QKeySequence::New, [this] { createNewProject(); });
    shortcut(QKeySequence::Open, [this] { presentImportPicker(); });
    // Packages dropped from the file manager are imported as the Open shortcut's choice is.
    platform::ui::acceptFileDrops(*root, [weak](const QStringList& files) {
        for (const QString& file : files) {
            if (weak) {
                weak->importChosenFile(file);
            }
        }
    });
    shortcut(QKeySequence::Find, [this] {
        searchBar_->setFocus(Qt::ShortcutFocusReason);
        searchBar_->selectAll();
    });
    layoutHeader();
}

bool GalleryViewController::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == view() && event->type() == QEvent::Resize) {
        layoutHeader();
    } else if (watched == view() && event->type() == QEvent::PaletteChange) {
        fillBackground(view(), QStringLiteral("standardBackground"));
        fillBackground(headerView_, QStringLiteral("standardBackground"));
    }
    return ViewController::eventFilter(watched, event);
}

void GalleryViewController::layoutHeader()
{
    QWidget* root = view();
    // As high as a navigation bar, which is the same in every window size here.
    const int height = platform::ui::NavigationController::barHeight;
    const int width = root->width();
    headerView_->setGeometry(0, 0, width, height);
    helpButton_->setGeometry(4, (height - 44) / 2, 44, 44);
    const int badgeHeight = badgeLabel_->sizeHint().height();
    badgeLabel_->setGeometry(4, height + 2 - badgeHeight, 44, badgeHeight);
    settingsButton_->setGeometry(48, 0, 44, height);
    const int searchWidth = std::max(0, width / 2 - 32);
    const int searchHeight = std::min(height - 8, searchBar_->sizeHint().height() + 6);
    searchBar_->setGeometry((width - searchWidth) / 2, (height - searchHeight) / 2, searchWidth, searchHeight);
    addButton_->setGeometry(width - 8 - 44, 0, 44, height);
    galleryCollectionViewController_->view()->setGeometry(0, height, width, std::max(0, root->height() - height));
    tutorialReferenceView_->setGeometry(
        0, height + referenceViewInset, width, std::max(0, root->height() - height - referenceViewInset));
    badgeLabel_->raise();
}

void GalleryViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    if (isMigrating_) {
        isMigrating_ = false;
        performMigration = false;
        galleryCollectionViewController_->reloadGalleryDocuments();
        galleryCollectionViewController_->searchStr.reset();
        galleryCollectionViewController_->applyFilter();
    }
}

void GalleryViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    persistent_store::PersistentStore& store = environment_.packageServices().store;
    if (performMigration) {
        const std::optional<QString> documents = environment_.documentsFolder ? environment_.documentsFolder()
                                                                              : std::nullopt;
        if (documents && QFileInfo::exists(*documents + QStringLiteral("/ZQCyclora.sqlite"))
            && environment_.makeMigrationViewController) {
            isMigrating_ = true;
            const auto migration = environment_.makeMigrationViewController();
            migration->setModalPresentationStyle(platform::ui::PresentationStyle::fullScreen);
            presentFromGallery(migration, true);
            return;
        }
        performMigration = false;
    } else {
        (void)store.deleteOrphans();
        store.deleteLeftoverStoreFiles();
    }
    if (!isInitialized_) {
        isInitialized_ = true;
        store.migrateVideoResolutions();
        if (environment_.settings && environment_.settings->isFirstUse()) {
            auto welcome = std::make_shared<help_view::WelcomeViewController>();
            welcome->delegate = std::static_pointer_cast<GalleryViewController>(shared_from_this());
            welcome->setModalPresentationStyle(platform::ui::PresentationStyle::formSheet);
            presentFromGallery(welcome, true);
        } else if (environment_.settings && environment_.settings->isNewAppVersion()) {
            showWhatsNew();
        }
    }
    if (environment_.dockFloatingPlayer) {
        environment_.dockFloatingPlayer(galleryCollectionViewController_->view());
    }
}

void GalleryViewController::viewWillDisappear(bool animated)
{
    ViewController::viewWillDisappear(animated);
    for (GalleryCollectionViewCell* cell : galleryCollectionViewController_->visibleCells()) {
        if (cell->offset() != 0) {
            cell->animateOffset(0);
        }
    }
    if (environment_.dockFloatingPlayer) {
        environment_.dockFloatingPlayer(nullptr);
    }
}

void GalleryViewController::presentFromGallery(
    const std::shared_ptr<platform::ui::ViewController>& controller, bool animated, std::function<void()> completion)
{
    present(controller, animated, [bringToFront = environment_.bringFloatingPlayerToFront, completion] {
        if (completion) {
            completion();
        }
        if (bringToFront) {
            bringToFront();
        }
    });
}

void GalleryViewController::showWhatsNew()
{
    if (!environment_.whatsNew) {
        return;
    }
    if (const auto book = environment_.whatsNew()) {
        auto navigation = std::make_shared<platform::ui::NavigationController>(book);
        navigation->setModalPresentationStyle(platform::ui::PresentationStyle::formSheet);
        presentFromGallery(navigation, true);
    }
}

void GalleryViewController::showHelp()
{
    if (environment_.makeHelp) {
        auto navigation = std::make_shared<platform::ui::NavigationController>(environment_.makeHelp(*this));
        navigation->setModalPresentationStyle(platform::ui::PresentationStyle::pageSheet);
        presentFromGallery(navigation, true);
    }
    if (environment_.helpSettings) {
        environment_.helpSettings->setNewTutorialIndicatorVisible(false);
    }
}

void GalleryViewController::showSettings()
{
    if (environment_.presentSettings) {
        environment_.presentSettings(*this);
        if (environment_.bringFloatingPlayerToFront) {
            environment_.bringFloatingPlayerToFront();
        }
    }
}

void GalleryViewController::showNewProjectMenu()
{
    auto* menu = new QMenu(view());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<GalleryViewController> weak(this);
    menu->addAction(QStringLiteral("Create a New Project"), menu, [weak] {
        if (weak) {
            weak->createNewProject();
        }
    });
    menu->addAction(QStringLiteral("Import a Project"), menu, [weak] {
        if (weak) {
            weak->presentImportPicker();
        }
    });
    menu->addSeparator();
    menu->addAction(QStringLiteral("Cancel"));
    presentedMenu_ = menu;
    menu->popup(addButton_->mapToGlobal(QPoint(addButton_->width() - menu->sizeHint().width(), addButton_->height())));
    if (environment_.bringFloatingPlayerToFront) {
        environment_.bringFloatingPlayerToFront();
    }
}

void GalleryViewController::openGalleryDocument(const model::GalleryDocument& document)
{
    std::optional<model::CompositionDocument> project;
    try {
        project = loadProject(document);
        stampLastEdited(document);
    } catch (const std::exception& error) {
        common::debugLog(common::DLogWarningLevel::error, QString::fromStdString(error.what()));
        showFailureAlert(common::localizedString(QStringLiteral("gallery.open-failure.message")));
        return;
    }
    if (const auto navigation = appNavigationManager.lock()) {
        navigation->openComposer(*project);
    }
}

void GalleryViewController::createNewProject()
{
    const model::GalleryDocument gallery = worker::newGalleryDocument();
    const model::CompositionDocument project = worker::newProject(*environment_.settings);
    persistent_store::PersistentStore& store = environment_.packageServices().store;
    try {
        store.insertGalleryDocument(gallery, project,
            persistent_store::RecordCreationInputs { {}, {}, drawing::drawingStoreDataProvider() },
            store.mainStoreIdentifier());
    } catch (const std::exception& error) {
        common::debugLog(common::DLogWarningLevel::error, QStringLiteral("ERROR: ") + QString::fromStdString(error.what()));
        showFailureAlert(common::localizedString(QStringLiteral("gallery.new-project-failure.message")));
        return;
    }
    if (const auto navigation = appNavigationManager.lock()) {
        navigation->openComposer(project);
    }
}

void GalleryViewController::welcomeViewControllerDidTapLater()
{
    dismiss(true);
}

void GalleryViewController::welcomeViewControllerDidTapStart()
{
    QPointer<GalleryViewController> weak(this);
    dismiss(true, [weak] {
        if (weak && weak->environment_.showOnboardingTutorial) {
            weak->environment_.showOnboardingTutorial(weak->tutorialReferenceView_);
        }
    });
}

void GalleryViewController::handleElementDocumentEdited(const QVariantMap& userInfo)
{
    const QVariant value = userInfo.value(QString::fromLatin1(common::NotificationName::galleryDocument.rawValue()));
    if (value.metaType() != QMetaType::fromType<model::GalleryDocument>()) {
        return;
    }
    // The type has no default value, so it is read in place.
    const auto& document = *static_cast<const model::GalleryDocument*>(value.constData());
    GalleryCollectionViewController& collection = *galleryCollectionViewController_;
    collection.reloadGalleryDocuments();
    if (collection.isExcludedByFilter(document)) {
        searchBar_->clear();
        collection.searchStr.reset();
    }
    collection.applyFilter();
}

} // namespace gallery_view
