#include <ComposerView/AppGroupCollectionViewController.hpp>
#include <ComposerView/ChooserTableViewCell.hpp>
#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/FennicCanvasClipAsset.hpp>

#include "AppearanceScreenshots.hpp"
#include "ChooserSamples.hpp"
#include "FileDialogAnswer.hpp"

#include <Common/LocalizedString.hpp>
#include <PersistentStore/MediaAssets.hpp>

#include <platform/media/AssetProbe.hpp>
#include <PhotoLibraryViews/PhotoCollectionsTableViewController.hpp>
#include <PropLibraryView/PropLibraryViewController.hpp>
#include <PhotoLibraryViews/PhotoLibraryCollectionViewController.hpp>
#include <ResourceChooserFeature/ResourceChooserCollectionViewController.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/GestureRecognizer.hpp>
#include <platform/ui/NavigationController.hpp>
#include <platform/ui/WindowHost.hpp>

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QMessageBox>
#include <QPdfDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using namespace composer_view;
namespace samples = composer_view::testing;
using asset_info::AssetInfo;
using asset_info::AssetParameter;
using asset_info::AssetType;
using common::PhotoLibraryAuthorizationStatus;
using platform::async::MainQueue;
using platform::async::Promise;

bool waitFor(const std::function<bool()>& condition)
{
    return MainQueue::runUntil(condition, std::chrono::seconds(30));
}

// Closes the alert that a picked file cannot be added; false when none shows.
bool closeUnreadableAlert()
{
    const QString text = common::localizedString(QStringLiteral("editor.add-unreadable.message"));
    for (QWidget* widget : QApplication::allWidgets()) {
        auto* alert = qobject_cast<QMessageBox*>(widget);
        if (alert != nullptr && alert->isVisible() && alert->text() == text) {
            alert->close();
            return true;
        }
    }
    return false;
}

// Says what it is told; counts the times it is asked.
class FakeAuthorizer final : public common::PhotoLibraryAuthorizer {
public:
    PhotoLibraryAuthorizationStatus status = PhotoLibraryAuthorizationStatus::notDetermined;
    PhotoLibraryAuthorizationStatus answer = PhotoLibraryAuthorizationStatus::authorized;
    int prompts = 0;

    [[nodiscard]] PhotoLibraryAuthorizationStatus authorizationStatus() const override { return status; }
    void requestAuthorization(std::function<void(PhotoLibraryAuthorizationStatus)> reply) override
    {
        ++prompts;
        status = answer;
        // From another thread, as a system prompt would answer.
        std::thread([reply = std::move(reply), given = answer] { reply(given); }).detach();
    }
};

QStringList titlesOf(const std::vector<ChooserGroup>& groups)
{
    QStringList titles;
    for (const ChooserGroup& group : groups) {
        titles.push_back(group.title);
    }
    return titles;
}

QStringList optionsOf(const std::vector<ChooserGroup>& groups, const QString& title)
{
    QStringList options;
    for (const ChooserGroup& group : groups) {
        if (group.title == title) {
            for (const ChooserOption& option : group.options) {
                options.push_back(option.title);
            }
        }
    }
    return options;
}

class ChooserMenu : public ::testing::Test {
protected:
    ChooserMenu()
    {
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        auto library = std::make_shared<platform::photos::FolderPhotoLibrary>(
            QStringList { photos.path() }, QString());
        environment.photoLibraryAccess
            = { library, authorizer, std::make_shared<platform::photos::CachingImageManager>() };
        environment.hidePropLibrary = [this] { return hidePropLibrary; };
        environment.makeAppGroupManager = [this] {
            return AppGroupManager::make(AppGroupLocation { sharedFolder, QString() }, placeholder());
        };
        environment.resourceFile = [this](const QString& name) -> std::optional<QString> {
            const QString path = resources.filePath(name);
            return QFile::exists(path) ? std::optional<QString>(path) : std::nullopt;
        };
        environment.chooseDocument = [this](QWidget*) { return chosenDocument; };
        environment.temporaryFolder = temporary.path();
        environment.openPhotoLibrarySettings = [this] { ++settingsOpened; };
        environment.makePropLibrary = [this](AddAssetSubject, ChooserCloseCallback) {
            ++propLibrariesMade;
            return std::make_shared<platform::ui::ViewController>();
        };
        subscription = subject.subscribe([this](const AssetInfo& info) {
            published.push_back(info);
            presentedWhenPublished.push_back(chooser->presentedViewController() != nullptr);
        });
    }

    static QImage placeholder()
    {
        QImage image(8, 8, QImage::Format_ARGB32);
        image.fill(Qt::gray);
        return image;
    }

    std::shared_ptr<ChooserTableViewController> makeMenu(bool tutorial = false)
    {
        return std::make_shared<ChooserTableViewController>(subject, tutorial,
            [this] {
                ++closeCalls;
                return closeResult ? *closeResult : Promise<void>::resolved();
            },
            environment);
    }

    // The menu in the editor's side panel (a navigation controller inside another screen), or presented.
    void show(bool embedded, bool tutorial = false)
    {
        menu = makeMenu(tutorial);
        navigation = std::make_shared<platform::ui::NavigationController>(menu);
        chooser = std::make_shared<platform::ui::ViewController>();
        auto* layout = new QVBoxLayout(chooser->view());
        layout->setContentsMargins(0, 0, 0, 0);
        host.setRootViewController(chooser);
        host.resize(375, 720);
        ASSERT_TRUE(platform::testing::showActive(host));
        if (embedded) {
            chooser->embedChild(navigation, chooser->view());
        } else {
            chooser->present(navigation, false);
        }
        ASSERT_TRUE(waitFor([this] { return menu->tableView()->isVisible(); }));
    }

    void clickRow(int section, int row)
    {
        QTreeWidget* tree = menu->tableView();
        QTreeWidgetItem* item = tree->topLevelItem(section)->child(row);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
    }

    // Section and row of an option by its title.
    std::pair<int, int> find(const QString& title) const
    {
        const auto& groups = menu->optionGroups();
        for (std::size_t section = 0; section < groups.size(); ++section) {
            for (std::size_t row = 0; row < groups[section].options.size(); ++row) {
                if (groups[section].options[row].title == title) {
                    return { static_cast<int>(section), static_cast<int>(row) };
                }
            }
        }
        ADD_FAILURE() << "no option " << title.toStdString();
        return { 0, 0 };
    }

    void click(const QString& title)
    {
        const auto [section, row] = find(title);
        clickRow(section, row);
    }

    [[nodiscard]] bool isPresented() const { return chooser->presentedViewController() != nullptr; }

    QTemporaryDir photos;
    QTemporaryDir shared;
    QTemporaryDir resources;
    QTemporaryDir temporary;
    QTemporaryDir picks;
    std::optional<QString> sharedFolder;
    std::shared_ptr<FakeAuthorizer> authorizer = std::make_shared<FakeAuthorizer>();
    ChooserEnvironment environment;
    bool hidePropLibrary = false;
    std::optional<QString> chosenDocument;
    std::optional<Promise<void>> closeResult;
    int closeCalls = 0;
    int settingsOpened = 0;
    int propLibrariesMade = 0;
    AddAssetSubject subject;
    platform::reactive::Disposable subscription;
    std::vector<AssetInfo> published;
    std::vector<bool> presentedWhenPublished;
    platform::ui::WindowHost host;
    std::shared_ptr<platform::ui::ViewController> chooser = std::make_shared<platform::ui::ViewController>();
    std::shared_ptr<platform::ui::NavigationController> navigation;
    std::shared_ptr<ChooserTableViewController> menu;
};

TEST_F(ChooserMenu, GroupsFollowTheTutorialTheHiddenLibraryAndTheSharedFolderAsTheyWereAtConstruction)
{
    enum class Folder { none, empty, oneFile };
    const struct {
        const char* name;
        bool tutorial;
        bool hidden;
        Folder folder;
        QStringList groups;
        QStringList fennic;
    } cases[] = {
        { "tutorial", true, false, Folder::none,
            { "TUTORIAL", "CAMERA", "PHOTOS & VIDEOS", "TEXT", "FENNIC", "CLOUD" },
            { "Create a New Animation", "Open the Prop Library" } },
        { "no tutorial", false, false, Folder::none, { "CAMERA", "PHOTOS & VIDEOS", "TEXT", "FENNIC", "CLOUD" },
            { "Create a New Animation", "Open the Prop Library" } },
        { "hidden library, no folder", false, true, Folder::none,
            { "CAMERA", "PHOTOS & VIDEOS", "TEXT", "FENNIC", "CLOUD" }, { "Create a New Animation" } },
        { "empty folder", false, true, Folder::empty, { "CAMERA", "PHOTOS & VIDEOS", "TEXT", "FENNIC", "CLOUD" },
            { "Create a New Animation" } },
        { "folder with a file", false, false, Folder::oneFile,
            { "CAMERA", "PHOTOS & VIDEOS", "TEXT", "FENNIC", "CLOUD" },
            { "Create a New Animation", "Open the Prop Library", "Open the Plumo Folder" } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        QTemporaryDir folder;
        sharedFolder = test.folder == Folder::none ? std::nullopt : std::optional<QString>(folder.path());
        if (test.folder == Folder::oneFile) {
            samples::writeBytes(folder.path(), "drawing.fn", "x");
        }
        hidePropLibrary = test.hidden;
        const auto built = makeMenu(test.tutorial);
        EXPECT_EQ(titlesOf(built->optionGroups()), test.groups);
        EXPECT_EQ(optionsOf(built->optionGroups(), "FENNIC"), test.fennic);
        // Read once: later changes leave the groups as they are.
        hidePropLibrary = !test.hidden;
        samples::writeBytes(folder.path(), "later.fn", "x");
        EXPECT_EQ(optionsOf(built->optionGroups(), "FENNIC"), test.fennic);
    }
    EXPECT_EQ(optionsOf(makeMenu()->optionGroups(), "PHOTOS & VIDEOS"),
        (QStringList { "Photos", "Videos", "Favorites", "Albums" }));
}

TEST_F(ChooserMenu, RowsShowTheirPictureTitleAndIndicatorAtTheirHeights)
{
    sharedFolder = shared.path();
    samples::writeBytes(shared.path(), "drawing.fn", "x");
    show(true, true);
    ChooserTableViewCell* camera = menu->cellAt(1, 0);
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->title(), QStringLiteral("Add the Camera"));
    EXPECT_EQ(camera->textLabel()->text(), camera->title()) << "shown whole where it fits";
    EXPECT_FALSE(camera->imageView()->pixmap().isNull()) << "the option's picture is in the catalogue";
    EXPECT_EQ(camera->imageView()->width(), ChooserTableViewCell::imageColumnWidth);
    EXPECT_EQ(camera->textLabel()->font().pixelSize(), 17);
    EXPECT_FALSE(camera->accessoryView()->isVisible());
    EXPECT_TRUE(menu->cellAt(0, 0)->accessoryView()->isVisible()) << "Tutorial Assets opens a screen";
    EXPECT_EQ(menu->rectOfRow(1, 0).height(), ChooserTableViewController::rowHeight);
    EXPECT_EQ(menu->rectOfRow(1, -1).height(), ChooserTableViewController::sectionHeaderHeight);
    EXPECT_EQ(menu->closeButton()->text(), QStringLiteral("Done"));

    // In the editor's side panel (278 points beside a window up to 1024 wide) every title shows whole, in a smaller
    // font where it must; narrower, long titles give way. Every chevron stays in its row.
    for (const int width : { 278, 160 }) {
        host.resize(width, 720);
        ASSERT_TRUE(waitFor([this, width] { return menu->tableView()->viewport()->width() <= width; }));
        QCoreApplication::processEvents();
        const auto& groups = menu->optionGroups();
        int shortened = 0;
        for (std::size_t section = 0; section < groups.size(); ++section) {
            for (std::size_t row = 0; row < groups[section].options.size(); ++row) {
                ChooserTableViewCell* cell = menu->cellAt(static_cast<int>(section), static_cast<int>(row));
                ASSERT_NE(cell, nullptr);
                const std::string title = groups[section].options[row].title.toStdString();
                QWidget* viewport = menu->tableView()->viewport();
                const auto rightEdge = [viewport](QWidget* part) {
                    return part->mapTo(viewport, QPoint(part->width(), 0)).x();
                };
                EXPECT_LE(rightEdge(cell->textLabel()), viewport->width()) << title;
                QLabel* label = cell->textLabel();
                EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->contentsRect().width()) << title;
                if (label->text() != cell->title()) {
                    EXPECT_TRUE(label->text().endsWith(QChar(0x2026))) << title << ": cut short with an ellipsis";
                    ++shortened;
                }
                if (cell->accessoryView()->isVisible()) {
                    EXPECT_LE(cell->textLabel()->geometry().right(), cell->accessoryView()->geometry().left()) << title;
                    EXPECT_LE(rightEdge(cell->accessoryView()), viewport->width()) << title;
                }
            }
        }
        if (width == 278) {
            EXPECT_EQ(shortened, 0) << "every title fits the side panel";
        } else {
            EXPECT_GT(shortened, 0) << "the longest titles do not fit";
        }
    }
    host.resize(375, 720);
    ASSERT_TRUE(waitFor([this] { return menu->tableView()->viewport()->width() > 300; }));

    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        QCoreApplication::processEvents();
        const bool light = appearance == platform::ui::Appearance::light;
        host.grab().toImage().save(platform::testing::artifactPath(
            QStringLiteral("chooser-menu-embedded") + (light ? "-light.png" : "-dark.png")));
    }
}

TEST_F(ChooserMenu, PresentedMenuClosesBeforeTextAndAfterCamera)
{
    show(false);
    EXPECT_EQ(menu->closeButton()->text(), QStringLiteral("Cancel"));
    EXPECT_TRUE(menu->shouldCloseAfterSelection());
    click("Add a New Text Element");
    ASSERT_TRUE(waitFor([this] { return !published.empty(); }));
    EXPECT_EQ(published.back(), (AssetInfo { AssetType::text, {} }));
    EXPECT_FALSE(presentedWhenPublished.back()) << "published once the dismissal has finished";
    EXPECT_FALSE(isPresented());

    show(false);
    click("Add the Camera");
    ASSERT_EQ(published.size(), 2U);
    EXPECT_EQ(published.back(), (AssetInfo { AssetType::camera, {} }));
    EXPECT_TRUE(presentedWhenPublished.back()) << "published first, then closed";
    ASSERT_TRUE(waitFor([this] { return !isPresented(); }));
    EXPECT_EQ(closeCalls, 0);
}

TEST_F(ChooserMenu, EmbeddedMenuPublishesTextOnceThePanelIsHiddenAndStaysOpenForTheCamera)
{
    auto [promise, resolver] = Promise<void>::pending();
    closeResult = promise;
    show(true);
    EXPECT_FALSE(menu->shouldCloseAfterSelection());
    click("Create a New Animation");
    EXPECT_EQ(closeCalls, 1);
    MainQueue::drain();
    EXPECT_TRUE(published.empty()) << "nothing before the panel is hidden";
    resolver.fulfill();
    ASSERT_TRUE(waitFor([this] { return !published.empty(); }));
    EXPECT_EQ(published.back(), (AssetInfo { AssetType::drawingSequence, {} }));

    closeResult = Promise<void>::rejected(std::make_exception_ptr(std::runtime_error("panel stuck")));
    click("Add a New Text Element");
    MainQueue::drain();
    EXPECT_EQ(published.size(), 1U) << "a failed close publishes nothing and is not reported";

    click("Add the Camera");
    EXPECT_EQ(published.back(), (AssetInfo { AssetType::camera, {} }));
    EXPECT_EQ(closeCalls, 2) << "the camera does not close the panel";
    EXPECT_TRUE(menu->view()->isVisible());

    // Done, Escape and Alt+Left close the panel; so does a swipe.
    QTest::mouseClick(menu->closeButton(), Qt::LeftButton);
    platform::testing::keyClickActive(menu->tableView(), Qt::Key_Escape);
    platform::testing::keyClickActive(menu->tableView(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(closeCalls, 5);
}

TEST_F(ChooserMenu, PickedFilesArePublishedByWhatTheyHold)
{
    const QString folder = picks.path();
    const QString jpeg = samples::writeJpeg(folder, "picture.jpg", QSize(40, 30), Qt::red);
    const std::vector<AssetParameter::Kind> movieKinds { AssetParameter::Kind::avAsset, AssetParameter::Kind::url };
    const std::vector<AssetParameter::Kind> pictureKinds { AssetParameter::Kind::image, AssetParameter::Kind::url };
    const std::vector<AssetParameter::Kind> pdfKinds { AssetParameter::Kind::pdfDocument, AssetParameter::Kind::url };
    const struct {
        const char* name;
        QString path;
        std::optional<AssetType> type;
        std::vector<AssetParameter::Kind> kinds;
        bool copyRemoved;
        int pages;
    } cases[] = {
        { "movie", samples::writeMovie(folder, "clip.mov"), AssetType::video, movieKinds, false, 0 },
        { "movie named like a picture", samples::writeMovie(folder, "movie.jpg"), AssetType::video, movieKinds, false,
            0 },
        { "picture", jpeg, AssetType::image, pictureKinds, false, 0 },
        { "picture named like a movie", samples::writeJpeg(folder, "picture.mov", QSize(40, 30), Qt::red),
            AssetType::image, pictureKinds, false, 0 },
        { "pdf of two pages", samples::writePdf(folder, "two.pdf", 2), AssetType::pdf, pdfKinds, false, 2 },
        { "pdf of two pages named like a picture", samples::writePdf(folder, "two.jpg", 2), AssetType::pdf, pdfKinds,
            false, 2 },
        // The media probe finds motion-JPEG in the scans; the file is still a PDF of its pages.
        { "scanned pdf of three pages", samples::writeScannedPdf(folder, "scan.pdf", 3), AssetType::pdf, pdfKinds,
            false, 3 },
        { "scanned pdf named like a movie", samples::writeScannedPdf(folder, "scan.mp4", 3), AssetType::pdf,
            pdfKinds, false, 3 },
        { "pdf without pages", samples::writePdf(folder, "none.pdf", 0), std::nullopt, {}, false, 0 },
        { "drawing document", samples::writeDrawingDocument(folder, "drawing.fn"), AssetType::fnCanvasClip,
            { AssetParameter::Kind::fnCanvasClip }, true, 0 },
        { "disguised drawing document", samples::writeDrawingDocument(folder, "disguised.fn", true),
            AssetType::fnCanvasClip, { AssetParameter::Kind::fnCanvasClip }, true, 0 },
        { "drawing document named like a pdf", samples::writeDrawingDocument(folder, "drawing.pdf"),
            AssetType::fnCanvasClip, { AssetParameter::Kind::fnCanvasClip }, true, 0 },
        { "junk", samples::writeBytes(folder, "notes.txt", "nothing to add"), std::nullopt, {}, false, 0 },
        { "junk named like a pdf", samples::writeBytes(folder, "notes.pdf", "nothing to add"), std::nullopt, {},
            false, 0 },
        { "empty file name", folder + "/", std::nullopt, {}, false, 0 },
    };
    show(true);
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        published.clear();
        menu->documentPicked(test.path);
        if (!test.type) {
            EXPECT_TRUE(published.empty());
            EXPECT_TRUE(QFileInfo::exists(test.path));
            EXPECT_TRUE(closeUnreadableAlert()) << "nothing says why the file adds nothing";
            continue;
        }
        EXPECT_FALSE(closeUnreadableAlert());
        ASSERT_EQ(published.size(), 1U);
        EXPECT_EQ(published[0].assetType, *test.type);
        std::vector<AssetParameter::Kind> kinds;
        for (const AssetParameter& parameter : published[0].parameters) {
            kinds.push_back(parameter.kind());
        }
        EXPECT_EQ(kinds, test.kinds);
        if (kinds.size() == 2) {
            EXPECT_EQ(published[0].parameters[1], AssetParameter::url(QUrl::fromLocalFile(test.path)));
        }
        if (test.type == AssetType::pdf) {
            const auto* document = published[0].parameters[0].payloadIf<asset_info::PdfDocumentPointer>();
            ASSERT_NE(document, nullptr);
            EXPECT_EQ((*document)->pageCount(), test.pages);
        }
        EXPECT_EQ(QFileInfo::exists(test.path), !test.copyRemoved);
        EXPECT_TRUE(menu->view()->isVisible()) << "the embedded menu stays";
    }
    // Other programs' files: camera pictures and a zip that is no drawing document.
    for (const char* name : { "test.jpg", "orientation/Landscape_6.jpg" }) {
        if (const auto sample = samples::exifSample(name)) {
            published.clear();
            const QString copy = QDir(folder).filePath(QFileInfo(*sample).fileName());
            ASSERT_TRUE(QFile::copy(*sample, copy));
            menu->documentPicked(copy);
            ASSERT_EQ(published.size(), 1U) << name;
            EXPECT_EQ(published[0].assetType, AssetType::image);
        }
    }
    if (const auto zip = samples::documentSample("xmltest/xmltest.zip")) {
        published.clear();
        menu->documentPicked(*zip);
        EXPECT_TRUE(published.empty());
        EXPECT_TRUE(closeUnreadableAlert());
    }
}

TEST_F(ChooserMenu, PickThroughTheFileDialogReadsACopyAndThePresentedMenuCloses)
{
    environment.chooseDocument = chooseDocumentFile;
    const struct {
        QString original;
        AssetType type;
    } cases[] = {
        { samples::writeDrawingDocument(picks.path(), "scene.fn"), AssetType::fnCanvasClip },
        { samples::writeJpeg(picks.path(), "picture.jpg", QSize(40, 30), Qt::red), AssetType::image },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.original.toStdString());
        published.clear();
        show(false);
        const auto answer = platform::ui::testing::whenFileDialogShows([&](QFileDialog& dialog) {
            dialog.grab().toImage().save(platform::testing::artifactPath("chooser-document-dialog.png"));
            dialog.selectFile(test.original);
            QMetaObject::invokeMethod(&dialog, "accept");
        });
        click("Open the Document Picker");
        ASSERT_TRUE(waitFor([this] { return !published.empty() && !isPresented(); }));
        EXPECT_EQ(published[0].assetType, test.type);
        if (test.type == AssetType::fnCanvasClip) {
            const auto* clip = published[0].parameters[0].payloadIf<asset_info::AssetObjectPointer>();
            ASSERT_NE(clip, nullptr);
            EXPECT_NE(dynamic_cast<const FennicCanvasClipAsset*>(clip->get()), nullptr);
        }
        if (test.type == AssetType::image) {
            // Read from our copy, in a folder of its own in the temporary folder.
            ASSERT_EQ(published[0].parameters.size(), 2U);
            const QUrl* read = published[0].parameters[1].payloadIf<QUrl>();
            ASSERT_NE(read, nullptr);
            const QFileInfo copy(read->toLocalFile());
            EXPECT_EQ(copy.fileName(), QFileInfo(test.original).fileName());
            EXPECT_EQ(QFileInfo(copy.absolutePath()).absolutePath(), QFileInfo(temporary.path()).absoluteFilePath());
            EXPECT_TRUE(QFileInfo(copy.absolutePath()).fileName().startsWith(QStringLiteral("picked-")));
            EXPECT_FALSE(copy.exists());
        }
        EXPECT_TRUE(QFileInfo::exists(test.original)) << "only our copy is removed";
        // What was added was stored while it was published: the picked copy and its folder go.
        EXPECT_EQ(QDir(temporary.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList {});
    }

    // Cancelling leaves the menu as it was.
    show(false);
    const auto cancel = platform::ui::testing::whenFileDialogShows([](QFileDialog& dialog) { dialog.reject(); });
    click("Open the Document Picker");
    EXPECT_EQ(published.size(), 1U);
    EXPECT_TRUE(isPresented());
}

TEST_F(ChooserMenu, PhotoOptionsAskOnceAndAlertWhileAccessIsDenied)
{
    authorizer->status = PhotoLibraryAuthorizationStatus::notDetermined;
    authorizer->answer = PhotoLibraryAuthorizationStatus::denied;
    show(true);
    EXPECT_EQ(menu->photoLibraryManager(), nullptr);
    click("Photos");
    ASSERT_TRUE(waitFor([this] { return menu->permissionAlert() && menu->permissionAlert()->isVisible(); }));
    EXPECT_EQ(authorizer->prompts, 1);
    QMessageBox* alert = menu->permissionAlert();
    EXPECT_EQ(alert->text(), QStringLiteral("Permission Denied"));
    EXPECT_FALSE(alert->informativeText().isEmpty());
    EXPECT_NE(alert->informativeText(), QStringLiteral("privacy.photos-permission-failure.message"));
    ASSERT_EQ(alert->buttons().size(), 2);
    EXPECT_EQ(alert->defaultButton()->text(), QStringLiteral("Go to Settings"));
    platform::ui::testing::writeScreenshots(
        "chooser-permission-alert",
        [this](QWidget& window) {
            auto* copy = new QMessageBox(QMessageBox::NoIcon, menu->permissionAlert()->windowTitle(),
                menu->permissionAlert()->text(), QMessageBox::NoButton, &window);
            copy->setInformativeText(menu->permissionAlert()->informativeText());
            copy->addButton(QStringLiteral("Go to Settings"), QMessageBox::AcceptRole);
            copy->addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
            copy->setWindowFlags(Qt::Widget);
            copy->move(20, 40);
            return copy;
        },
        QSize(420, 260));
    QTest::mouseClick(alert->defaultButton(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1);

    // Denied is known now: asked again, the menu shows the alert without a prompt.
    click("Albums");
    ASSERT_TRUE(waitFor([this] { return menu->permissionAlert() && menu->permissionAlert()->isVisible(); }));
    EXPECT_EQ(authorizer->prompts, 1);
    QTest::mouseClick(menu->permissionAlert()->buttons().constLast(), Qt::LeftButton);
    EXPECT_EQ(settingsOpened, 1) << "Cancel does nothing more";
    EXPECT_EQ(navigation->viewControllers().size(), 1U);
}

TEST_F(ChooserMenu, GrantedAccessOpensEachPhotoChooserWithOneManager)
{
    authorizer->status = PhotoLibraryAuthorizationStatus::notDetermined;
    authorizer->answer = PhotoLibraryAuthorizationStatus::authorized;
    show(true);
    click("Videos");
    ASSERT_TRUE(waitFor([this] { return navigation->viewControllers().size() == 2; }));
    EXPECT_EQ(authorizer->prompts, 1);
    EXPECT_NE(dynamic_cast<photo_library_views::PhotoLibraryCollectionViewController*>(navigation->topViewController()),
        nullptr);
    photo_library_views::PhotoLibraryManager* manager = menu->photoLibraryManager();
    ASSERT_NE(manager, nullptr);
    navigation->popViewController(false);
    click("Albums");
    ASSERT_TRUE(waitFor([this] { return navigation->viewControllers().size() == 2; }));
    EXPECT_NE(dynamic_cast<photo_library_views::PhotoCollectionsTableViewController*>(navigation->topViewController()),
        nullptr);
    EXPECT_EQ(menu->photoLibraryManager(), manager) << "kept for the menu's life";
    EXPECT_EQ(authorizer->prompts, 1) << "authorised now: no second prompt";

    // Authorised already when the menu is made: the manager exists from the start.
    EXPECT_NE(makeMenu()->photoLibraryManager(), nullptr);
}

TEST_F(ChooserMenu, ChoosersOpenOnTheMenusStack)
{
    sharedFolder = shared.path();
    samples::writeDrawingDocument(shared.path(), "scene.fn");
    samples::writeJpeg(resources.path(), "onboarding_image.jpg", QSize(32, 24), Qt::blue);
    show(true, true);
    click("Tutorial Assets");
    ASSERT_TRUE(waitFor([this] { return navigation->viewControllers().size() == 2; }));
    const auto* resourcesScreen = dynamic_cast<resource_chooser_feature::ResourceChooserCollectionViewController*>(
        navigation->topViewController());
    ASSERT_NE(resourcesScreen, nullptr);
    EXPECT_EQ(resourcesScreen->assetUrls(), (std::vector<QString> { resources.filePath("onboarding_image.jpg") }))
        << "only the resources that exist";
    navigation->popViewController(false);

    click("Open the Plumo Folder");
    ASSERT_TRUE(waitFor([this] { return navigation->viewControllers().size() == 2; }));
    EXPECT_NE(dynamic_cast<AppGroupCollectionViewController*>(navigation->topViewController()), nullptr);
    navigation->popViewController(false);

    click("Open the Prop Library");
    ASSERT_TRUE(waitFor([this] { return navigation->viewControllers().size() == 2; }));
    EXPECT_EQ(propLibrariesMade, 1);
    navigation->popViewController(false);

    ASSERT_TRUE(waitFor([this] { return menu->tableView()->isVisible(); }));
    EXPECT_EQ(platform::ui::gestureRecognizers(menu->view()).size(), 1U) << "one swipe however often it appears";
    // Return picks the current row.
    QTreeWidget* tree = menu->tableView();
    tree->setCurrentItem(tree->topLevelItem(1)->child(0));
    platform::testing::keyClickActive(tree, Qt::Key_Return);
    EXPECT_EQ(published.back(), (AssetInfo { AssetType::camera, {} }));
}

TEST(ChooserEnvironment, TutorialAssetsAreFilesThatReadersOpenAndThePropLibraryIsOffered)
{
    const ChooserEnvironment environment = ChooserEnvironment::standard();
    const std::optional<QString> picture = environment.resourceFile(QStringLiteral("onboarding_image.jpg"));
    const std::optional<QString> movie = environment.resourceFile(QStringLiteral("onboarding_video.mov"));
    ASSERT_TRUE(picture && movie);
    EXPECT_EQ(QImage(*picture).size(), QSize(1280, 720));
    const auto properties = platform::media::probeAsset(movie->toStdString());
    EXPECT_TRUE(properties.playable && !properties.isPicture);
    EXPECT_GT(properties.duration, 2.0);
    EXPECT_EQ(environment.resourceFile(QStringLiteral("onboarding_video.mov")), movie) << "copied out once";
    EXPECT_FALSE(environment.resourceFile(QStringLiteral("../sampleProjects.plist")));

    ASSERT_TRUE(environment.makePropLibrary);
    const auto screen = environment.makePropLibrary(AddAssetSubject(), nullptr);
    EXPECT_NE(dynamic_cast<prop_library_view::PropLibraryViewController*>(screen.get()), nullptr);
}

} // namespace
