#include "Journey.hpp"

#include "AppTestSupport.hpp"
#include "HangWatchdog.hpp"

#include <AppFeature/MainNavigationController.hpp>
#include <ComposerView/ChooserTableViewController.hpp>
#include <ComposerView/ComposerUpperToolViewController.hpp>
#include <ComposerView/ComposerViewController.hpp>
#include <GalleryView/GalleryViewController.hpp>
#include <HelpView/WelcomeViewController.hpp>
#include <Model/ComposableElementWrapper.hpp>

#include <platform/async/MainQueue.hpp>
#include <platform/testing/ImageCompare.hpp>
#include <platform/testing/WindowActivation.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>

#include <AppearanceScreenshots.hpp>
#include <FileDialogAnswer.hpp>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QOpenGLWidget>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace journeys {

bool isNotAJourneyStep()
{
    return qEnvironmentVariableIsEmpty(app_test::homeVariable);
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    const QPointer<FailureAlertWatch> watch = FailureAlertWatch::current();
    const auto failed = [&watch] { return watch != nullptr && !watch->failures().empty(); };
    bool ended = false;
    const bool met = platform::async::MainQueue::runUntil(
        [&] {
            ended = failed();
            return ended || condition();
        },
        limit);
    return met && !ended;
}

EnglishTexts::EnglishTexts()
{
    QFile source(QStringLiteral(PLUMO_SOURCE_ROOT "/modules/Common/translations/plumo3_en.ts"));
    if (!source.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "the translation source cannot be read";
        return;
    }
    static const QRegularExpression argument(QStringLiteral("%L?\\d"));
    QXmlStreamReader reader(&source);
    QString key;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        if (reader.name() == QStringLiteral("source")) {
            key = reader.readElementText();
        } else if (reader.name() == QStringLiteral("translation")) {
            // The words between the arguments are escaped; an argument ("%1") matches any text.
            QStringList words = reader.readElementText().split(argument);
            for (QString& part : words) {
                part = QRegularExpression::escape(part);
            }
            translations_.push_back({ key,
                QRegularExpression(QStringLiteral("^") + words.join(QStringLiteral("(.+)")) + QStringLiteral("$"),
                    QRegularExpression::DotMatchesEverythingOption) });
        }
    }
}

bool EnglishTexts::contains(const QString& text) const
{
    return std::any_of(translations_.begin(), translations_.end(),
        [&text](const Translation& translation) { return translation.pattern.match(text).hasMatch(); });
}

QStringList EnglishTexts::keysOf(const QString& text) const
{
    QStringList keys;
    for (const Translation& translation : translations_) {
        if (translation.pattern.match(text).hasMatch()) {
            keys << translation.key;
        }
    }
    return keys;
}

AlertLog::AlertLog()
{
    qApp->installEventFilter(this);
}

AlertLog::~AlertLog()
{
    qApp->removeEventFilter(this);
}

bool AlertLog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (auto* box = qobject_cast<QMessageBox*>(watched)) {
            shown_.push_back({ box->windowTitle(), box->text(), box->informativeText() });
        }
    }
    return QObject::eventFilter(watched, event);
}

QStringList AlertLog::untranslated(const EnglishTexts& english) const
{
    static const QRegularExpression internalWords(
        QStringLiteral(R"(bad_function_call|std::|[A-Za-z]Error\.|Exception|what\(\)|\w+::\w+)"));
    QStringList faults;
    for (const Alert& alert : shown_) {
        for (const QString& text : { alert.title, alert.text, alert.informativeText }) {
            // An alert without a title of its own shows the application's name.
            if (text.isEmpty() || text == QApplication::applicationDisplayName()) {
                continue;
            }
            if (!english.contains(text) || internalWords.match(text).hasMatch()) {
                faults << QStringLiteral("\"%1\" (alert \"%2\": \"%3\")").arg(text, alert.title, alert.text);
            }
        }
    }
    return faults;
}

namespace {

// The keys of the translations that tell of a failure: the failure titles and every message of something that
// could not be done. Notices (no camera, another instance running) are none: shown as a failure, their title tells.
const QRegularExpression failureKeys(
    QStringLiteral(R"(^(alert\.failure\.title|migration\.alert\.title|privacy\.permission-(failure|denied)\.title)$)"
                   R"(|failure\.message$|unreadable\.message$|missing-element\.message$|not-writable\.message$)"));

} // namespace

namespace {
// Its name finds it among the application's children: the class has no meta-object of its own, so a typed search
// would take any child for it.
const QString failureAlertWatchName = QStringLiteral("journeys.FailureAlertWatch");
} // namespace

FailureAlertWatch::FailureAlertWatch()
    : QObject(QCoreApplication::instance())
{
    setObjectName(failureAlertWatchName);
    qApp->installEventFilter(this);
}

FailureAlertWatch::~FailureAlertWatch()
{
    qApp->removeEventFilter(this);
}

FailureAlertWatch* FailureAlertWatch::current()
{
    return dynamic_cast<FailureAlertWatch*>(
        QCoreApplication::instance()->findChild<QObject*>(failureAlertWatchName, Qt::FindDirectChildrenOnly));
}

bool FailureAlertWatch::isFailure(const AlertLog::Alert& alert) const
{
    for (const QString& text : { alert.title, alert.text, alert.informativeText }) {
        const QStringList keys = english_.keysOf(text);
        if (std::any_of(
                keys.begin(), keys.end(), [](const QString& key) { return failureKeys.match(key).hasMatch(); })) {
            return true;
        }
    }
    return false;
}

bool FailureAlertWatch::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = event->type() == QEvent::Show ? qobject_cast<QMessageBox*>(watched) : nullptr;
    if (box == nullptr) {
        return QObject::eventFilter(watched, event);
    }
    const AlertLog::Alert alert { box->windowTitle(), box->text(), box->informativeText() };
    if (!isFailure(alert)) {
        return QObject::eventFilter(watched, event);
    }
    const QStringList keys = english_.keysOf(alert.text) + english_.keysOf(alert.informativeText);
    const bool expected = std::any_of(keys.begin(), keys.end(),
        [this](const QString& key) { return std::find(expected_.begin(), expected_.end(), key) != expected_.end(); });
    if (!expected) {
        failures_.push_back(alert);
        ADD_FAILURE() << "a failure alert showed, titled \"" << alert.title.toStdString() << "\": \""
                      << alert.text.toStdString() << "\""
                      << (alert.informativeText.isEmpty() ? std::string()
                                                          : " (" + alert.informativeText.toStdString() + ")")
                      << "; the journey ends here";
    }
    return QObject::eventFilter(watched, event);
}

ExpectedFailureAlert::ExpectedFailureAlert(const char* messageKey)
    : key_(QString::fromLatin1(messageKey))
{
    FailureAlertWatch* watch = FailureAlertWatch::current();
    if (watch == nullptr) {
        ADD_FAILURE() << "no failure alert watch for the expected alert " << messageKey;
        return;
    }
    watch->expected_.push_back(key_);
}

ExpectedFailureAlert::~ExpectedFailureAlert()
{
    if (FailureAlertWatch* watch = FailureAlertWatch::current()) {
        const auto found = std::find(watch->expected_.begin(), watch->expected_.end(), key_);
        if (found != watch->expected_.end()) {
            watch->expected_.erase(found);
        }
    }
}

EnglishAlertsExpected::~EnglishAlertsExpected()
{
    const QStringList untranslated = log_.untranslated(EnglishTexts());
    EXPECT_TRUE(untranslated.isEmpty()) << "alerts not in the translations' English:\n"
                                        << untranslated.join(QStringLiteral("\n")).toStdString();
}

QMessageBox* visibleAlert()
{
    for (QWidget* widget : QApplication::allWidgets()) {
        if (auto* box = qobject_cast<QMessageBox*>(widget); box != nullptr && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

bool answerAlert()
{
    QPointer<QMessageBox> alert;
    if (!waitFor([&] { return (alert = visibleAlert()) != nullptr && alert->defaultButton() != nullptr; })) {
        return false;
    }
    QTest::mouseClick(alert->defaultButton(), Qt::LeftButton);
    return waitFor([&] { return alert == nullptr || !alert->isVisible(); });
}

std::unique_ptr<QObject> answerNextFileDialog(const QString& path)
{
    // The dialogs run their own event loop: looking for it on a timer finds it inside that loop. Typing the path
    // would open the name field's completion list, which takes the Return for itself (and an early "/" accepts
    // the root folder instead); the whole path is put in the name field as a paste would, then the accept button
    // is clicked.
    return platform::ui::testing::pollForDialog(QStringLiteral("the file dialog to pick %1 in").arg(path), [path] {
        QFileDialog* dialog = platform::ui::testing::visibleFileDialog();
        if (dialog == nullptr) {
            return false;
        }
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        if (name == nullptr || buttons == nullptr) {
            return false;
        }
        if (name->text() != path) {
            name->setText(path);
            return false;
        }
        const auto accepts = buttons->buttons();
        const auto accept = std::find_if(accepts.begin(), accepts.end(),
            [buttons](QAbstractButton* button) { return buttons->buttonRole(button) == QDialogButtonBox::AcceptRole; });
        if (accept == accepts.end() || !(*accept)->isEnabled()) {
            return false;
        }
        QTest::mouseClick(*accept, Qt::LeftButton);
        return true;
    });
}

bool clickButtonWhenShown(const QString& text, std::chrono::milliseconds limit)
{
    QPushButton* found = nullptr;
    const bool shown = waitFor(
        [&] {
            for (QWidget* widget : QApplication::allWidgets()) {
                auto* button = qobject_cast<QPushButton*>(widget);
                if (button != nullptr && button->isVisible() && button->isEnabled() && button->text() == text) {
                    found = button;
                    return true;
                }
            }
            return false;
        },
        limit);
    if (shown) {
        QTest::mouseClick(found, Qt::LeftButton);
    }
    return shown;
}

namespace {

// The window drawn from its own widgets, not taken from the screen, where other programs' windows may lie over it;
// the alerts and dialogs it shows as windows of their own are drawn where they stand over it.
QImage windowPicture(QWidget& window)
{
    QImage picture = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QPainter painter(&picture);
    const QPoint origin = window.mapToGlobal(QPoint());
    for (QWidget* shown : QApplication::topLevelWidgets()) {
        if (shown != &window && shown->isVisible() && shown->parentWidget() != nullptr
            && shown->parentWidget()->window() == &window) {
            painter.drawPixmap(shown->mapToGlobal(QPoint()) - origin, shown->grab());
        }
    }
    return picture;
}

// Every GPU canvas in sight shows in the picture as it draws itself (not blank): compared where nothing lies over it,
// on a grid of points; a few may differ, where a playing movie moved on between the two pictures.
void expectCanvasesIn(QWidget& window, const QImage& picture)
{
    constexpr int grid = 16;
    for (QOpenGLWidget* canvas : window.findChildren<QOpenGLWidget*>()) {
        if (!canvas->isVisible() || canvas->width() < grid || canvas->height() < grid) {
            continue;
        }
        const QImage drawn = canvas->grabFramebuffer().scaled(canvas->size());
        int compared = 0;
        int alike = 0;
        for (int row = 0; row < grid; ++row) {
            for (int column = 0; column < grid; ++column) {
                const QPoint inCanvas(
                    (2 * column + 1) * canvas->width() / (2 * grid), (2 * row + 1) * canvas->height() / (2 * grid));
                const QPoint inWindow = canvas->mapTo(&window, inCanvas);
                if (window.childAt(inWindow) != canvas || !picture.rect().contains(inWindow)) {
                    continue;
                }
                ++compared;
                alike += deltaE(picture.pixelColor(inWindow), drawn.pixelColor(inCanvas)) < 10 ? 1 : 0;
            }
        }
        EXPECT_GE(alike * 4, compared * 3) << canvas->metaObject()->className() << ": " << alike << " of " << compared
                                           << " points of the canvas show in the picture as it draws them";
    }
}

void writeScreenshotsAtThisSize(
    QWidget& window, const QString& name, const std::function<void(const QString& screenshot)>& checkEach)
{
    for (const auto appearance : { platform::ui::Appearance::light, platform::ui::Appearance::dark }) {
        const platform::ui::testing::AppearanceScope scope(appearance);
        EXPECT_TRUE(waitFor([] { return platform::ui::Animator::runningCount() == 0; }, 30s)) << "slides rest";
        QCoreApplication::processEvents();
        const QImage image = windowPicture(window);
        EXPECT_FALSE(image.isNull());
        expectCanvasesIn(window, image);
        const bool light = appearance == platform::ui::Appearance::light;
        const QString screenshot = name + (light ? "-light.png" : "-dark.png");
        image.save(platform::testing::artifactPath(screenshot));
        if (checkEach) {
            checkEach(screenshot);
        }
    }
}

} // namespace

void writeScreenshots(
    QWidget& window, const QString& name, const std::function<void(const QString& screenshot)>& checkEach)
{
    writeScreenshotsAtThisSize(window, name, checkEach);
    // Also as a full HD screen shows it, then back to the size the journey goes on at.
    constexpr QSize fullHd { 1920, 1080 };
    const QSize size = window.size();
    if (size == fullHd) {
        return;
    }
    window.resize(fullHd);
    EXPECT_TRUE(waitFor([&] { return window.size() == fullHd; }, 10s)) << "the window takes the full HD size";
    writeScreenshotsAtThisSize(window, name + QStringLiteral("-1920x1080"), checkEach);
    window.resize(size);
    EXPECT_TRUE(waitFor([&] { return window.size() == size; }, 10s)) << "the window comes back to its size";
    EXPECT_TRUE(waitFor([] { return platform::ui::Animator::runningCount() == 0; }, 30s)) << "slides rest";
}

RunningJourneyApp::RunningJourneyApp(Start start)
    : watchdog_(std::make_unique<HangWatchdog>())
    , failureAlerts_(std::make_unique<FailureAlertWatch>())
{
    // The file dialogs are the application's own widgets, which keys reach.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    app::configureApplicationIdentity();
    running_ = std::make_unique<app::RunningApplication>(*QCoreApplication::instance(), QCoreApplication::arguments());
    EXPECT_TRUE(platform::testing::showActive(window()));
    if (start == Start::again) {
        return;
    }
    // The very first start greets the user; "later" leaves the gallery.
    help_view::WelcomeViewController* welcome = nullptr;
    EXPECT_TRUE(waitFor([&] {
        welcome = dynamic_cast<help_view::WelcomeViewController*>(gallery().presentedViewController());
        return welcome != nullptr && welcome->laterButton()->isVisible();
    }));
    if (welcome != nullptr) {
        QTest::mouseClick(welcome->laterButton(), Qt::LeftButton);
    }
    EXPECT_TRUE(waitFor([&] { return gallery().presentedViewController() == nullptr; }));
}

RunningJourneyApp::~RunningJourneyApp() = default;

QWidget& RunningJourneyApp::window() const
{
    return *running_->scene().window();
}

app_feature::MainNavigationController& RunningJourneyApp::navigation() const
{
    return *running_->scene().navigationController();
}

gallery_view::GalleryViewController& RunningJourneyApp::gallery() const
{
    return navigation().gallery();
}

composer_view::ComposerViewController* RunningJourneyApp::readyEditor() const
{
    composer_view::ComposerViewController* editor = nullptr;
    waitFor([&] {
        editor = dynamic_cast<composer_view::ComposerViewController*>(navigation().topViewController());
        if (editor == nullptr || editor->viewModel() == nullptr) {
            return false;
        }
        platform::ui::Button* back = editor->upperToolViewController().backButton();
        return back->isVisible() && back->isEnabled() && platform::ui::Animator::runningCount() == 0;
    });
    return editor;
}

composer_view::ComposerViewController* RunningJourneyApp::newProject()
{
    platform::testing::keyClickActive(gallery().view(), Qt::Key_N, Qt::ControlModifier);
    return readyEditor();
}

composer_view::ChooserTableViewController* RunningJourneyApp::openAddMenu(composer_view::ComposerViewController& editor)
{
    if (!editor.isEmbeddedChooserShown()) {
        platform::testing::keyClickActive(editor.view(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    }
    return shownAddMenu(editor);
}

composer_view::ChooserTableViewController* RunningJourneyApp::shownAddMenu(
    composer_view::ComposerViewController& editor)
{
    const bool shown = waitFor([&] {
        // The menu slides in on the editor's own animation, which the animator does not count.
        return editor.isEmbeddedChooserShown() && editor.embeddedChooserTableViewController() != nullptr
            && editor.embeddedChooserTableViewController()->tableView()->isVisible()
            && platform::ui::Animator::runningCount() == 0 && !editor.viewModel()->isAnimating;
    });
    return shown ? editor.embeddedChooserTableViewController().get() : nullptr;
}

void RunningJourneyApp::clickAddOption(composer_view::ChooserTableViewController& menu, const QString& title) const
{
    const auto& groups = menu.optionGroups();
    for (std::size_t section = 0; section < groups.size(); ++section) {
        for (std::size_t row = 0; row < groups[section].options.size(); ++row) {
            if (groups[section].options[row].title == title) {
                QTreeWidget* tree = menu.tableView();
                QTreeWidgetItem* item = tree->topLevelItem(static_cast<int>(section))->child(static_cast<int>(row));
                tree->scrollToItem(item);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
                return;
            }
        }
    }
    ADD_FAILURE() << "the add menu has no option " << title.toStdString();
}

std::string kindOf(const model::ComposableElementWrapper& element)
{
    return element.isCameraElement()  ? "camera"
        : element.isVideoElement()    ? "movie"
        : element.isImageElement()    ? "picture"
        : element.isPDFElement()      ? "PDF"
        : element.isTextElement()     ? "text"
        : element.isDrawingSequence() ? "drawing"
        : element.isComposition()     ? "nested project"
                                      : "other";
}

namespace {

double linear(double channel)
{
    return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
}

std::array<double, 3> lab(const QColor& color)
{
    const double r = linear(color.redF());
    const double g = linear(color.greenF());
    const double b = linear(color.blueF());
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return { 116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)) };
}

} // namespace

double deltaE(const QColor& first, const QColor& second)
{
    const auto a = lab(first);
    const auto b = lab(second);
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

QRect partOf(const QImage& picture, const QRectF& fractions)
{
    return QRectF(fractions.x() * picture.width(), fractions.y() * picture.height(),
               fractions.width() * picture.width(), fractions.height() * picture.height())
               .toRect()
        & picture.rect();
}

QColor meanColor(const QImage& image, const QRect& area)
{
    double red = 0;
    double green = 0;
    double blue = 0;
    double count = 0;
    const QRect inside = area & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            red += pixel.redF();
            green += pixel.greenF();
            blue += pixel.blueF();
            ++count;
        }
    }
    if (count == 0) {
        return {};
    }
    return QColor::fromRgbF(
        static_cast<float>(red / count), static_cast<float>(green / count), static_cast<float>(blue / count));
}

} // namespace journeys
