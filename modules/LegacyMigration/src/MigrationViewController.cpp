#include <LegacyMigration/MigrationViewController.hpp>

#include <LegacyMigration/MigrationLedger.hpp>
#include <LegacyMigration/MigrationRun.hpp>
#include <LegacyMigration/MigrationTexts.hpp>

#include <Common/LocalizedString.hpp>
#include <PersistentStore/PersistentStore.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/SafeArea.hpp>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>

#include <chrono>
#include <utility>

namespace legacy_migration {

namespace {

constexpr int activeStateChecks = 20;
constexpr std::chrono::milliseconds activeStateInterval { 500 };

QFont messageFont()
{
    QFont font = platform::ui::systemFont(17);
    font.setWeight(QFont::Medium);
    return font;
}

QLabel* whiteLabel(QWidget* parent)
{
    auto* label = new QLabel(parent);
    label->setFont(messageFont());
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: white;"));
    return label;
}

// Places the message and error views and what they hold at their fixed sizes, the message view across the
// safe area and both centred.
class MigrationRootView : public QWidget {
public:
    QWidget* messageView = nullptr;
    QLabel* messageLabel = nullptr;
    QProgressBar* progressView = nullptr;
    QWidget* errorView = nullptr;
    QLabel* errorLabel = nullptr;
    QPushButton* closeButton = nullptr;

    // The error view is 320 points square, and taller when its text needs it, as far as the screen allows.
    void layOutViews()
    {
        const QRect safe = platform::ui::safeAreaRect(*this);
        const int messageWidth = std::max(0, safe.width() - 32);
        messageView->setGeometry(safe.left() + 16, (height() - 72) / 2, messageWidth, 72);
        messageLabel->setGeometry(0, 0, messageWidth, 32);
        progressView->setGeometry((messageWidth - 304) / 2, 32 + 20 - 2, 304, 2);
        const int labelHeight = std::max(264, std::min(errorLabel->heightForWidth(320), height() - 56));
        const int errorHeight = labelHeight + 56;
        errorView->setGeometry((width() - 320) / 2, (height() - errorHeight) / 2, 320, errorHeight);
        errorLabel->setGeometry(0, 0, 320, labelHeight);
        closeButton->setGeometry((320 - 88) / 2, errorHeight - 40, 88, 40);
    }

protected:
    void resizeEvent(QResizeEvent*) override { layOutViews(); }
};

// A path has no spaces to wrap at: the label may break it after each separator.
QString breakablePath(const QString& path)
{
    return QDir::toNativeSeparators(path).replace(QDir::separator(), QString(QDir::separator()) + QChar(0x200B));
}

// An alert that only its buttons end: Escape and the window's close button do nothing, since with a single
// button the standard alert would take Escape for "Quit".
class ButtonOnlyAlert : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->key() == Qt::Key_Escape) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override
    {
        if (event->spontaneous()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

void fillWithBackground(QWidget& view)
{
    view.setAutoFillBackground(true);
    QPalette palette = view.palette();
    palette.setColor(QPalette::Window, MigrationViewController::backgroundColor);
    view.setPalette(palette);
}

QWidget* filledView(QWidget* parent)
{
    auto* view = new QWidget(parent);
    fillWithBackground(*view);
    return view;
}

} // namespace

const QColor MigrationViewController::backgroundColor = QColor::fromRgbF(0, 122.0F / 255.0F, 1);

MigrationViewController::MigrationViewController(MigrationServices services, std::function<void(int)> terminate)
    : services_(std::move(services))
    , terminate_(std::move(terminate))
    , attempt_(MigrationLedger(services_.defaults).beginAttempt())
{
    if (!terminate_) {
        terminate_ = [](int status) { QCoreApplication::exit(status); };
    }
}

MigrationViewController::~MigrationViewController() = default;

std::unique_ptr<QWidget> MigrationViewController::loadView()
{
    auto root = std::make_unique<MigrationRootView>();
    fillWithBackground(*root);

    root->messageView = filledView(root.get());
    root->messageLabel = whiteLabel(root->messageView);
    root->messageLabel->setText(common::localizedString(QStringLiteral("migration.progress.message")));
    root->progressView = new QProgressBar(root->messageView);
    root->progressView->setTextVisible(false);
    root->progressView->setRange(0, 1);
    root->progressView->setValue(0);
    root->progressView->setStyleSheet(
        QStringLiteral("QProgressBar { border: none; background: rgba(255, 255, 255, 90); }"
                       " QProgressBar::chunk { background: red; }"));

    root->errorView = filledView(root.get());
    root->errorView->hide();
    root->errorLabel = whiteLabel(root->errorView);
    root->errorLabel->setWordWrap(true);
    root->closeButton
        = new QPushButton(common::localizedString(QStringLiteral("migration.close.button")), root->errorView);
    root->closeButton->setFont(messageFont());
    root->closeButton->setFlat(true);
    root->closeButton->setStyleSheet(QStringLiteral("QPushButton { color: white; border: none; }"));
    connect(root->closeButton, &QPushButton::clicked, this, &MigrationViewController::handleErrorCloseButton);

    messageView_ = root->messageView;
    progressView_ = root->progressView;
    errorView_ = root->errorView;
    errorLabel_ = root->errorLabel;
    closeButton_ = root->closeButton;
    return root;
}

void MigrationViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Once a screen: appearing again (the window shown after being hidden) does not start another run.
    if (!started_) {
        started_ = true;
        waitForActiveState(activeStateChecks);
    }
}

void MigrationViewController::waitForActiveState(int checksLeft)
{
    QPointer<MigrationViewController> weak(this);
    if (services_.isApplicationActive() || checksLeft == 0) {
        // The start checks the state once more and reports it when it is still not active.
        platform::async::MainQueue::async([weak] {
            if (weak) {
                weak->startMigration();
            }
        });
        return;
    }
    platform::async::MainQueue::asyncAfter(activeStateInterval, [weak, checksLeft] {
        if (weak) {
            weak->waitForActiveState(checksLeft - 1);
        }
    });
}

void MigrationViewController::startMigration()
{
    QPointer<MigrationViewController> weak(this);
    MigrationRun::Observer observer;
    observer.progressed = [weak](std::size_t done, std::size_t all) {
        if (weak && weak->progressView_) {
            weak->progressView_->setRange(0, static_cast<int>(all));
            weak->progressView_->setValue(static_cast<int>(done));
            // Shown before the next project starts: the window system would merge the updates of several.
            weak->progressView_->repaint();
        }
    };
    observer.finished = [weak](const std::vector<MigrationResult>& results) {
        if (!weak) {
            return;
        }
        if (MigrationRun::lostCount(results) > 0) {
            weak->showLostProjects(results);
        } else {
            weak->dismiss(true);
        }
    };
    observer.failed = [weak](const QString& description) {
        if (weak) {
            weak->showError(description);
        }
    };
    run_ = std::make_shared<MigrationRun>(services_, std::move(observer));
    run_->start();
}

void MigrationViewController::showLostProjects(const std::vector<MigrationResult>& results)
{
    std::vector<std::optional<QString>> titles;
    for (const MigrationResult& result : results) {
        if (!result.succeeded()) {
            titles.push_back(result.title);
        }
    }
    view();
    messageView_->hide();
    setAsideFolder_ = legacyDataSetAsideFolder(services_);
    showErrorText(lostProjectsMessage(titles, breakablePath(setAsideFolder_.value_or(QString()))));
}

void MigrationViewController::showErrorText(const QString& text)
{
    errorLabel_->setText(text);
    if (auto* root = dynamic_cast<MigrationRootView*>(view())) {
        root->layOutViews();
    }
    errorView_->show();
}

void MigrationViewController::handleErrorCloseButton()
{
    // The lost projects stay in the earlier store, kept where the message said rather than deleted.
    if (const std::optional<QString> folder = std::exchange(setAsideFolder_, std::nullopt);
        folder && !setLegacyDataAside(services_, *folder)) {
        // Nothing moved: the user learns where it all stays, and the next Close leaves.
        const std::optional<QString> documents = services_.documentsFolder ? services_.documentsFolder() : std::nullopt;
        showErrorText(setAsideFailureMessage(breakablePath(*folder), breakablePath(documents.value_or(QString()))));
        return;
    }
    dismiss(true);
}

void MigrationViewController::showError(const QString& description)
{
    const QString message
        = common::localizedString(attempt_ < 2 ? QStringLiteral("migration.first-failure.message")
                                               : QStringLiteral("migration.repeated-failure.message"));
    auto* alert = new ButtonOnlyAlert(view());
    alert->setAttribute(Qt::WA_DeleteOnClose);
    alert->setIcon(QMessageBox::NoIcon);
    alert->setTextFormat(Qt::PlainText);
    alert->setWindowTitle(common::localizedString(QStringLiteral("migration.alert.title")));
    alert->setText(common::localizedString(QStringLiteral("migration.alert.title")));
    // The failure's own words go to the log when the user quits.
    alert->setInformativeText(message);
    QPushButton* quitButton
        = alert->addButton(common::localizedString(QStringLiteral("migration.quit.button")), QMessageBox::AcceptRole);
    alert->setDefaultButton(quitButton);
    QPointer<MigrationViewController> weak(this);
    connect(quitButton, &QPushButton::clicked, this, [weak, description] {
        if (weak) {
            weak->quit(description);
        }
    });
    if (attempt_ > 1) {
        QPushButton* deleteButton = alert->addButton(
            common::localizedString(QStringLiteral("migration.delete-all.button")), QMessageBox::DestructiveRole);
        connect(deleteButton, &QPushButton::clicked, this, [weak] {
            if (weak) {
                weak->deleteAll();
            }
        });
    }
    alert->setWindowModality(Qt::WindowModal);
    alert_ = alert;
    alert->open();
}

void MigrationViewController::quit(const QString& description)
{
    qCritical().noquote() << QStringLiteral("MIGRATION FAILED: ") + description;
    persistent_store::PersistentStore& store = services_.store;
    static_cast<void>(store.save(store.mainStoreIdentifier()));
    terminate_(1);
}

void MigrationViewController::deleteAll()
{
    deleteLegacyData(services_);
    dismiss(true);
}

} // namespace legacy_migration
