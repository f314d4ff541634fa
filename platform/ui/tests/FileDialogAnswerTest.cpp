#include <FileDialogAnswer.hpp>

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace platform::ui::testing {
namespace {

using namespace std::chrono_literals;

struct AlertCase {
    const char* name;
    // Shown after the file dialog, over it, rather than before it.
    bool overTheDialog;
};

class FileDialogAnswerBesideAnAlert : public ::testing::TestWithParam<AlertCase> { };

TEST_P(FileDialogAnswerBesideAnAlert, PicksTheFileWhicheverIsActive)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString picture = folder.filePath(QStringLiteral("picked.png"));
    QFile file(picture);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    QMessageBox alert(QMessageBox::Warning, QStringLiteral("Save"), QStringLiteral("This project could not be saved."));
    alert.setModal(true);
    QFileDialog dialog(nullptr, QStringLiteral("Choose"), folder.path());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setModal(true);
    QSignalSpy finished(&dialog, &QDialog::finished);
    // The modal window shown last is the active one.
    if (GetParam().overTheDialog) {
        dialog.show();
        alert.show();
    } else {
        alert.show();
        dialog.show();
    }

    const auto answer = pickInFileDialog(picture, 20s);
    ASSERT_TRUE(finished.wait(30000)) << "the file dialog was never answered";
    EXPECT_TRUE(alert.isVisible()) << "the alert is left for the test to answer";
    alert.close();
    EXPECT_EQ(finished.front().front().toInt(), QDialog::Accepted);
    EXPECT_EQ(dialog.selectedFiles(), QStringList { picture });
}

INSTANTIATE_TEST_SUITE_P(Alerts, FileDialogAnswerBesideAnAlert,
    ::testing::Values(AlertCase { "ShowingBeforeTheDialog", false }, AlertCase { "ShownOverTheDialog", true }),
    [](const ::testing::TestParamInfo<AlertCase>& info) { return std::string(info.param.name); });

// The test stands in an alert's event loop and the file dialog never comes: the wait fails and ends that loop.
TEST(FileDialogAnswer, GivesUpAfterItsPatienceNamingWhatItWaitedForAndEndsTheModalLoop)
{
    std::optional<int> result;
    EXPECT_NONFATAL_FAILURE(
        {
            const auto answer = pickInFileDialog(QStringLiteral("/nowhere.png"), 300ms);
            QMessageBox alert(QMessageBox::Warning, QStringLiteral("Save"), QStringLiteral("Not saved."));
            result = alert.exec();
        },
        "waited 300 ms for a file dialog to answer; the modal dialogs showing, now closed: QMessageBox \"Not saved.\"");
    EXPECT_TRUE(result.has_value()) << "the alert's event loop ended";
}

} // namespace
} // namespace platform::ui::testing
