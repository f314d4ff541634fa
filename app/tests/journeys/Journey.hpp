#pragma once

// The application as `main` starts it, in this test process's private home, driven with the mouse and keyboard
// like a user, and the alerts it shows on the way.
#include "App/Application.hpp"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QFileDialog;
class QMessageBox;
class QWidget;

namespace app_feature {
class MainNavigationController;
}
namespace composer_view {
class ChooserTableViewController;
class ComposerViewController;
} // namespace composer_view
namespace gallery_view {
class GalleryViewController;
}
namespace model {
class ComposableElementWrapper;
}

namespace journeys {

using namespace std::chrono_literals;

class HangWatchdog;

// Journeys that run parts of themselves in processes of their own (in the home they give them) skip those parts
// when the test program runs them otherwise.
[[nodiscard]] bool isNotAJourneyStep();

// Runs the events and the main queue until `condition` holds; the limit only catches hangs. While a
// FailureAlertWatch lives, false at once when it has seen an alert of a failure that was not expected.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 120s);

// The English texts of the translation source, each as a pattern in which an argument ("%1") matches any text.
class EnglishTexts {
public:
    EnglishTexts();
    [[nodiscard]] bool contains(const QString& text) const;
    // The keys of the translations whose English the text is.
    [[nodiscard]] QStringList keysOf(const QString& text) const;

private:
    struct Translation {
        QString key;
        QRegularExpression pattern;
    };
    std::vector<Translation> translations_;
};

// Every message box the application shows while it lives: its title, text and informative text.
class AlertLog : public QObject {
public:
    struct Alert {
        QString title;
        QString text;
        QString informativeText;
    };

    AlertLog();
    ~AlertLog() override;
    AlertLog(const AlertLog&) = delete;
    AlertLog& operator=(const AlertLog&) = delete;

    [[nodiscard]] const std::vector<Alert>& shown() const { return shown_; }
    // Each shown text that is neither an English text of the translations nor free of an error's type name or
    // a C++ exception's own words ("bad_function_call", "std::", "Error.", "Exception"), with its alert.
    [[nodiscard]] QStringList untranslated(const EnglishTexts& english) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<Alert> shown_;
};

// Every alert shown while it lives is expected, when it goes (also after a failed assertion), to be in the
// translations' English.
class EnglishAlertsExpected {
public:
    EnglishAlertsExpected() = default;
    ~EnglishAlertsExpected();
    EnglishAlertsExpected(const EnglishAlertsExpected&) = delete;
    EnglishAlertsExpected& operator=(const EnglishAlertsExpected&) = delete;

private:
    AlertLog log_;
};

// Fails the journey the moment an alert of a failure shows (one whose title or text is the English of a
// translation of a failure), with its title and texts, unless the step expects it (ExpectedFailureAlert); from
// then on every waitFor gives up at once instead of waiting for its limit. One lives with each RunningJourneyApp.
class FailureAlertWatch : public QObject {
public:
    FailureAlertWatch();
    ~FailureAlertWatch() override;
    FailureAlertWatch(const FailureAlertWatch&) = delete;
    FailureAlertWatch& operator=(const FailureAlertWatch&) = delete;

    // The watch that lives, if one does.
    [[nodiscard]] static FailureAlertWatch* current();

    // The unexpected failure alerts shown so far.
    [[nodiscard]] const std::vector<AlertLog::Alert>& failures() const { return failures_; }
    // Whether an alert with this text is one of a failure.
    [[nodiscard]] bool isFailure(const AlertLog::Alert& alert) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class ExpectedFailureAlert;

    EnglishTexts english_;
    std::vector<AlertLog::Alert> failures_;
    // The translation keys of the failure alerts the steps expect now.
    std::vector<QString> expected_;
};

// While it lives, the failure alert whose text is the English of `messageKey` (a key of the translations) is one
// the step expects: it neither fails the journey nor ends the waits.
class ExpectedFailureAlert {
public:
    explicit ExpectedFailureAlert(const char* messageKey);
    ~ExpectedFailureAlert();
    ExpectedFailureAlert(const ExpectedFailureAlert&) = delete;
    ExpectedFailureAlert& operator=(const ExpectedFailureAlert&) = delete;

private:
    QString key_;
};

// The visible message box, if one is shown.
[[nodiscard]] QMessageBox* visibleAlert();

// Clicks the default button of the message box shown, once one shows; true once it has gone.
bool answerAlert();

// Answers the next file dialog that opens with `path` in its file name and a click on its Open or Save button.
// The answer waits for the dialog on the event loop; keep the returned object until the dialog has been answered.
[[nodiscard]] std::unique_ptr<QObject> answerNextFileDialog(const QString& path);

// Clicks the visible push button with that text in a top-level window (sheets and popovers), once one shows.
bool clickButtonWhenShown(const QString& text, std::chrono::milliseconds limit = 120s);

// The window drawn from its own widgets with its GPU canvases and the alerts over it, in both appearances, once the
// slides have come to rest: <name>-light.png and <name>-dark.png among the test artifacts, at the window's size and,
// as <name>-1920x1080-…, at full HD. `checkEach`, when given, checks the window at each size and appearance, with
// the name of its screenshot.
void writeScreenshots(
    QWidget& window, const QString& name, const std::function<void(const QString& screenshot)>& checkEach = {});

// The application started as `main` starts it and its window shown; on the first start its greeting is answered
// "later".
class RunningJourneyApp {
public:
    enum class Start { first, again };

    explicit RunningJourneyApp(Start start = Start::first);
    ~RunningJourneyApp();
    RunningJourneyApp(const RunningJourneyApp&) = delete;
    RunningJourneyApp& operator=(const RunningJourneyApp&) = delete;

    [[nodiscard]] QWidget& window() const;
    [[nodiscard]] app_feature::MainNavigationController& navigation() const;
    [[nodiscard]] gallery_view::GalleryViewController& gallery() const;
    // The editor on top of the navigation, once it is ready for edits; null when none comes.
    [[nodiscard]] composer_view::ComposerViewController* readyEditor() const;

    // Ctrl+N in the gallery: a new project in the editor.
    composer_view::ComposerViewController* newProject();
    // The option of that title clicked in the editor's add menu.
    void clickAddOption(composer_view::ChooserTableViewController& menu, const QString& title) const;
    // The editor's add menu in its side panel (Ctrl+Shift+A); null when it does not show.
    [[nodiscard]] composer_view::ChooserTableViewController* openAddMenu(composer_view::ComposerViewController& editor);
    // The add menu once it shows in the editor's side panel; null when it does not.
    [[nodiscard]] static composer_view::ChooserTableViewController* shownAddMenu(
        composer_view::ComposerViewController& editor);

private:
    // Declared first, so that they watch the application from its start to its end.
    std::unique_ptr<HangWatchdog> watchdog_;
    std::unique_ptr<FailureAlertWatch> failureAlerts_;
    std::unique_ptr<app::RunningApplication> running_;
};

// The kind of a layer's element as a user names it: "camera", "movie", "picture", "PDF", "text", "drawing" or
// "nested project".
[[nodiscard]] std::string kindOf(const model::ComposableElementWrapper& element);

// Colours in CIE L*a*b* (D65) and the distance between them (CIE76).
[[nodiscard]] double deltaE(const QColor& first, const QColor& second);
// An area given in fractions of a picture, in its pixels.
[[nodiscard]] QRect partOf(const QImage& picture, const QRectF& fractions);
// The mean colour of a rectangle of a picture.
[[nodiscard]] QColor meanColor(const QImage& image, const QRect& area);

} // namespace journeys
