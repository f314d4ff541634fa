#include "JourneyOutputs.hpp"

#include "Journey.hpp"

#include <Record/GifToolbarViewController.hpp>
#include <Record/PreviewImageToolbarViewController.hpp>
#include <Record/PreviewVideoToolbarViewController.hpp>
#include <Record/PreviewWelcomeViewController.hpp>

#include <PreviewToolbarButton.hpp>

#include <platform/media/VideoDecoder.hpp>
#include <platform/ui/Animation.hpp>
#include <platform/ui/Button.hpp>

#include <QAbstractButton>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>

namespace journeys {

PreviewButtons previewButtonsOf(platform::ui::ViewController* toolbar)
{
    if (auto* video = dynamic_cast<record::PreviewVideoToolbarViewController*>(toolbar)) {
        return { toolbar, video->activityButton(), video->doneButton() };
    }
    if (auto* gif = dynamic_cast<record::GifToolbarViewController*>(toolbar)) {
        return { toolbar, gif->activityButton(), gif->doneButton() };
    }
    if (auto* still = dynamic_cast<record::PreviewImageToolbarViewController*>(toolbar)) {
        return { toolbar, still->activityButton(), still->doneButton() };
    }
    return {};
}

bool playFromReadySheet(platform::ui::ViewController& toolbar)
{
    record::PreviewWelcomeViewController* sheet = nullptr;
    const bool shown = waitFor([&] {
        sheet = dynamic_cast<record::PreviewWelcomeViewController*>(toolbar.presentedViewController());
        return sheet != nullptr && sheet->playButton() != nullptr && sheet->playButton()->isVisible();
    });
    if (!shown) {
        return false;
    }
    QTest::mouseClick(sheet->playButton(), Qt::LeftButton);
    return waitFor([&] { return toolbar.presentedViewController() == nullptr; });
}

bool closeReadySheet(platform::ui::ViewController& toolbar)
{
    record::PreviewWelcomeViewController* sheet = nullptr;
    if (!waitFor([&] {
            sheet = dynamic_cast<record::PreviewWelcomeViewController*>(toolbar.presentedViewController());
            return sheet != nullptr && sheet->closeButton()->isVisible() && platform::ui::Animator::runningCount() == 0;
        })) {
        return false;
    }
    QTest::mouseClick(sheet->closeButton(), Qt::LeftButton);
    return waitFor([&] { return toolbar.presentedViewController() == nullptr; });
}

bool leavePreview(QAbstractButton* done, const std::function<bool()>& isBack)
{
    QTest::mouseClick(done, Qt::LeftButton);
    return waitFor([&] {
        // A preview whose output was not kept asks first; the journeys keep theirs, so any question is answered
        // with its destructive choice.
        if (QMessageBox* alert = visibleAlert()) {
            for (QAbstractButton* button : alert->buttons()) {
                if (alert->buttonRole(button) == QMessageBox::DestructiveRole) {
                    button->click();
                }
            }
        }
        return isBack() && platform::ui::Animator::runningCount() == 0;
    });
}

bool saveThroughShareSheet(QAbstractButton* shareButton, const QString& target)
{
    if (!waitFor([&] { return shareButton->isVisible() && shareButton->isEnabled(); })) {
        return false;
    }
    QTest::mouseClick(shareButton, Qt::LeftButton);
    const auto answer = answerNextFileDialog(target);
    if (!clickButtonWhenShown(QStringLiteral("Save…"))) {
        return false;
    }
    // The preview says the export went well; its OK closes the word.
    return waitFor([&] { return QFileInfo(target).size() > 0; }) && answerAlert();
}

std::optional<MovieFrame> movieFrame(const std::filesystem::path& movie, double seconds)
{
    platform::media::VideoDecoder decoder(movie);
    const std::optional<platform::media::VideoFrame> frame = decoder.frameAt(seconds);
    if (!frame || !frame->pixels) {
        return std::nullopt;
    }
    return MovieFrame { frame->pixels->toImage().copy(), frame->time };
}

bool hasPictureFrames(const std::filesystem::path& movie, double duration)
{
    for (const double part : { 0.25, 0.5, 0.75 }) {
        const std::optional<MovieFrame> frame = movieFrame(movie, duration * part);
        if (!frame || frame->picture.isNull()) {
            return false;
        }
    }
    return true;
}

} // namespace journeys
