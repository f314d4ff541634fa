#pragma once

// The application as `main` starts it, in this test process's private home, driven with the mouse and keyboard
// like a user, and the alerts it shows on the way.
#include "App/Application.hpp"

#include <QColor>
#include <QImage>
#include <QObject>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>
#include <memory>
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

namespace journeys {

using namespace std::chrono_literals;

// Journeys that run parts of themselves in processes of their own (in the home they give them) skip those parts
// when the test program runs them otherwise.
[[nodiscard]] bool isNotAJourneyStep();

// Runs the events and the main queue until `condition` holds; the limit only catches hangs.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit = 120s);

// The English texts of the translation source, each as a pattern in which an argument ("%1") matches any text.
class EnglishTexts {
public:
    EnglishTexts();
    [[nodiscard]] bool contains(const QString& text) const;

private:
    std::vector<QRegularExpression> patterns_;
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
    std::unique_ptr<app::RunningApplication> running_;
};

// Colours in CIE L*a*b* (D65) and the distance between them (CIE76).
[[nodiscard]] double deltaE(const QColor& first, const QColor& second);
// The mean colour of a rectangle of a picture.
[[nodiscard]] QColor meanColor(const QImage& image, const QRect& area);

} // namespace journeys
