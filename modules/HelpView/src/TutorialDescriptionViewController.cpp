#include <HelpView/FloatingViewController.hpp>
#include <HelpView/TutorialDescriptionViewController.hpp>
#include <HelpView/TutorialUtilities.hpp>

#include <CloudKitFacade/CloudKitFacade.hpp>
#include <Common/Alert.hpp>
#include <Common/LocalizedString.hpp>
#include <SampleProjects/SampleProjects.hpp>

#include <platform/errors/ExceptionMessage.hpp>
#include <platform/files/CheckedPath.hpp>
#include <platform/files/FilesError.hpp>
#include <platform/ui/Fonts.hpp>

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace help_view {
namespace {

void print(const char* what, const std::exception_ptr& error)
{
    auto line = qWarning().noquote() << "TutorialDescription:" << what;
    if (const std::optional<std::string> message = platform::errors::messageOf(error)) {
        line << QString::fromStdString(*message);
    }
}

void removeFolder(const QString& folder)
{
    if (QFileInfo::exists(folder) && !QDir(folder).removeRecursively()) {
        qWarning().noquote() << "TutorialDescription: cannot remove" << folder;
    }
}

} // namespace

TutorialDescriptionViewController::TutorialDescriptionViewController(
    Tutorial tutorial, std::shared_ptr<const TutorialSetUp> setUp)
    : tutorial_(std::move(tutorial))
    , setUp_(std::move(setUp))
{
    setTitle(tutorial_.title);
}

std::unique_ptr<QWidget> TutorialDescriptionViewController::loadView()
{
    auto view = std::make_unique<QWidget>();
    auto* layout = new QVBoxLayout(view.get());
    layout->setContentsMargins(32, 24, 32, 24);
    layout->setSpacing(16);
    imageView_ = new QLabel;
    imageView_->setAlignment(Qt::AlignCenter);
    imageView_->setMinimumHeight(160);
    titleLabel_ = new QLabel;
    QFont titleFont = platform::ui::systemFont(24);
    titleFont.setWeight(QFont::DemiBold);
    titleLabel_->setFont(titleFont);
    titleLabel_->setWordWrap(true);
    descriptionTextView_ = new QLabel;
    descriptionTextView_->setFont(platform::ui::systemFont(17));
    descriptionTextView_->setWordWrap(true);
    descriptionTextView_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    requiredVersionLabel_ = new QLabel;
    requiredVersionLabel_->setWordWrap(true);
    requiredVersionLabel_->setStyleSheet(QStringLiteral("color: #d81b60;"));
    requiredVersionLabel_->hide();
    progressView_ = new QProgressBar;
    progressView_->setRange(0, 1000);
    progressView_->setTextVisible(false);
    progressView_->hide();
    continueButton_ = new QPushButton(common::localizedString(QStringLiteral("tutorial.continue.button")));
    continueButton_->setDefault(true);
    continueButton_->setMinimumHeight(44);
    layout->addWidget(imageView_, 3);
    layout->addWidget(titleLabel_);
    layout->addWidget(descriptionTextView_, 2);
    layout->addWidget(requiredVersionLabel_);
    layout->addWidget(progressView_);
    layout->addWidget(continueButton_);
    return view;
}

void TutorialDescriptionViewController::viewDidLoad()
{
    const QPixmap picture(localPath(tutorial_.imageUrl));
    if (!picture.isNull()) {
        imageView_->setPixmap(picture.scaled(480, 300, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    titleLabel_->setText(tutorial_.title);
    descriptionTextView_->setText(tutorial_.description.value_or(QString()));
    if (tutorial_.iosVersion
        && sample_projects::compareVersions(
               *tutorial_.iosVersion, QString::fromLatin1(sample_projects::SampleProjects::systemVersion))
            > 0) {
        requiredVersionLabel_->setText(
            common::localizedString(QStringLiteral("tutorial.requires-version.message")).arg(*tutorial_.iosVersion));
        requiredVersionLabel_->show();
        continueButton_->hide();
    }
    connect(continueButton_, &QPushButton::clicked, this, &TutorialDescriptionViewController::handleContinueButton);
}

std::optional<QString> TutorialDescriptionViewController::folderPath() const
{
    const QString name = tutorial_.id + QLatin1Char('-') + QString::number(tutorial_.version);
    try {
        std::ignore = platform::files::checkedJoin(QStringLiteral("Tutorials"), name);
    } catch (const platform::files::FilesException&) {
        return std::nullopt;
    }
    return QStringLiteral("Tutorials/") + name;
}

void TutorialDescriptionViewController::handleContinueButton()
{
    // A second click while a download or an opening runs changes nothing.
    if (busy_) {
        return;
    }
    if (tutorial_.htmlUrl) {
        openSample();
        return;
    }
    if (!tutorial_.recordName) {
        return;
    }
    const auto relative = folderPath();
    if (!relative) {
        qWarning().noquote() << "TutorialDescription: the tutorial's id cannot name a folder:" << tutorial_.id;
        showOpenFailure();
        return;
    }
    if (!setUp_->applicationSupportDirectory) {
        qWarning().noquote() << "TutorialDescription: there is no Application Support folder to download into";
        showOpenFailure();
        return;
    }
    const QString folder = *setUp_->applicationSupportDirectory + QLatin1Char('/') + *relative;
    if (QFileInfo(folder).isDir()) {
        openDownloaded(folder, *relative);
        return;
    }
    download(folder, *relative);
}

void TutorialDescriptionViewController::download(const QString& folder, const QString& relativeFolder)
{
    busy_ = true;
    progressView_->setValue(0);
    progressView_->show();
    continueButton_->hide();
    // A download that did not finish never counts as the tutorial's folder: it is written beside it and
    // takes its name only when complete.
    const QString partial = folder + QStringLiteral(".partial");
    if (QFileInfo(folder).exists()) {
        QFile::remove(folder);
    }
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = std::static_pointer_cast<TutorialDescriptionViewController>(shared_from_this());
    setUp_->facade
        ->downloadTutorial(*tutorial_.recordName, partial,
            [weak](double fraction) {
                if (auto screen = std::static_pointer_cast<TutorialDescriptionViewController>(weak.lock())) {
                    screen->progressView_->setValue(static_cast<int>(fraction * 1000));
                }
            })
        .then([self, folder, partial, relativeFolder] {
            self->busy_ = false;
            if (!QDir().rename(partial, folder)) {
                qWarning().noquote() << "TutorialDescription: cannot move the download to" << folder;
                removeFolder(partial);
                return;
            }
            self->progressView_->hide();
            self->continueButton_->show();
            if (QFileInfo(folder).isDir()) {
                self->openDownloaded(folder, relativeFolder);
            }
        })
        .catchError([self, partial](std::exception_ptr error) {
            self->busy_ = false;
            print("the tutorial could not be downloaded:", error);
            removeFolder(partial);
            self->showOpenFailure();
        });
}

void TutorialDescriptionViewController::openDownloaded(const QString& folder, const QString& relativeFolder)
{
    const auto assetFile = [folder](const QString& name) -> std::optional<QString> {
        try {
            const QString path = platform::files::checkedJoin(folder, name);
            return QFileInfo(path).isFile() ? std::optional<QString>(path) : std::nullopt;
        } catch (const platform::files::FilesException&) {
            return std::nullopt;
        }
    };
    std::optional<model::CompositionDocument> document;
    try {
        document = TutorialUtilities::tutorialDocument(
            folder + QStringLiteral("/project.json"), assetFile, relativeFolder, *setUp_->dispatch, *setUp_->store);
    } catch (...) {
        print("the tutorial's project could not be set up:", std::current_exception());
        // A folder that cannot be set up would fail the same way every time: download it again next time.
        removeFolder(folder);
        showOpenFailure();
        return;
    }
    start(*document, QUrl::fromLocalFile(folder + QStringLiteral("/index.html")));
}

void TutorialDescriptionViewController::openSample()
{
    if (!tutorial_.sampleId) {
        return;
    }
    std::optional<model::CompositionDocument> document;
    try {
        document = TutorialUtilities::catalogueSampleDocument(
            *tutorial_.sampleId, setUp_->sampleFile, *setUp_->dispatch, *setUp_->store);
    } catch (...) {
        print("the sample project could not be set up:", std::current_exception());
        showOpenFailure();
        return;
    }
    start(*document, *tutorial_.htmlUrl);
}

void TutorialDescriptionViewController::showOpenFailure()
{
    std::unique_ptr<QMessageBox> alert
        = common::okayAlert(common::localizedString(QStringLiteral("alert.failure.title")),
            common::localizedString(QStringLiteral("tutorial.open-failure.message")));
    QMessageBox* shown = alert.release();
    shown->setParent(view(), Qt::Dialog);
    shown->setWindowModality(Qt::WindowModal);
    shown->setAttribute(Qt::WA_DeleteOnClose);
    currentAlert_ = shown;
    shown->open();
}

void TutorialDescriptionViewController::start(const model::CompositionDocument& document, const QUrl& page)
{
    busy_ = true;
    auto self = std::static_pointer_cast<TutorialDescriptionViewController>(shared_from_this());
    const auto navigation = appNavigationManager;
    ViewController* outermost = this;
    while (outermost->parentViewController() != nullptr) {
        outermost = outermost->parentViewController();
    }
    // The player shows before the editor opens, so that the editor finds it.
    outermost->dismiss(true, [self, document, page, navigation] {
        self->busy_ = false;
        const Tutorial& tutorial = self->tutorial_;
        FloatingViewController::show(tutorial.id, tutorial.title, page, tutorial.imageUrl,
            tutorial.position.value_or(FloatingViewPosition::dockedRight()), nullptr);
        if (auto manager = navigation.lock()) {
            manager->openComposer(document);
        }
    });
}

} // namespace help_view
