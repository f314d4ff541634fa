#include <platform/async/MainQueue.hpp>
#include <platform/testing/ClipboardLock.hpp>
#include <platform/ui/ShareSheet.hpp>
#include <platform/ui/WindowHost.hpp>

#include <AppearanceScreenshots.hpp>

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace {

using namespace platform::ui;
using platform::async::MainQueue;

constexpr std::chrono::seconds patience { 30 };

struct Outcome {
    std::optional<ShareActivityType> activity;
    bool completed = false;
    std::optional<QString> error;
};

QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 40, 128));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class ShareSheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        ASSERT_TRUE(sandbox.isValid());
        movie = std::filesystem::path(sandbox.filePath("movie.mov").toStdString());
        QFile file(QString::fromStdString(movie.string()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(movieBytes);
        file.close();
        anchor = std::make_shared<ViewController>();
        host.setRootViewController(anchor);
        host.resize(640, 480);
        source = new QPushButton(QStringLiteral("Share"), anchor->view());
        source->setGeometry(300, 420, 48, 44);
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host, 20000));
    }

    // Presents the sheet from the root screen and records its outcome.
    std::shared_ptr<ShareSheet> present(
        ShareItem item, ShareSheet::UrlOpener opener = [](const QUrl&) { return true; })
    {
        auto sheet = std::make_shared<ShareSheet>(std::move(item), copies(), std::move(opener));
        sheet->setCompletionWithItemsHandler(
            [this](std::optional<ShareActivityType> activity, bool completed, std::optional<QString> error) {
                outcomes.push_back({ activity, completed, std::move(error) });
            });
        sheet->popoverOptions().sourceView = source;
        bool shown = false;
        anchor->present(sheet, false, [&] { shown = true; });
        EXPECT_TRUE(MainQueue::runUntil([&] { return shown; }, patience));
        return sheet;
    }

    bool waitForOutcome()
    {
        return MainQueue::runUntil([&] { return !outcomes.empty(); }, patience);
    }

    std::filesystem::path copies() const { return std::filesystem::path(sandbox.filePath("copies").toStdString()); }

    QTemporaryDir sandbox;
    const QByteArray movieBytes = QByteArray("a movie's bytes ").repeated(100000);
    std::filesystem::path movie;
    WindowHost host;
    std::shared_ptr<ViewController> anchor;
    QPushButton* source = nullptr;
    std::vector<Outcome> outcomes;
};

TEST_F(ShareSheetTest, PicturesCanBeCopiedMoviesCannot)
{
    struct Case {
        ShareItem item;
        std::vector<ShareActivityType> activities;
    };
    const std::vector<Case> cases {
        { ShareItem::file(movie, "video/quicktime"), { ShareActivityType::save, ShareActivityType::openWith } },
        { ShareItem::file(movie, "image/gif"),
            { ShareActivityType::save, ShareActivityType::copy, ShareActivityType::openWith } },
        { ShareItem::data(pngBytes(), "image/png", "Image.png"),
            { ShareActivityType::save, ShareActivityType::copy, ShareActivityType::openWith } },
    };
    for (const auto& [item, expected] : cases) {
        EXPECT_EQ(ShareSheet::activities(item), expected) << item.mimeType.toStdString();
        const auto sheet = present(item);
        EXPECT_EQ(sheet->button(ShareActivityType::copy) != nullptr, item.isImage());
        ASSERT_NE(sheet->button(ShareActivityType::save), nullptr);
        EXPECT_EQ(sheet->button(ShareActivityType::save)->text(), QStringLiteral("Save…"));
        EXPECT_EQ(sheet->button(ShareActivityType::openWith)->text(), QStringLiteral("Open with…"));
        anchor->dismiss(false);
        MainQueue::drain();
    }
}

TEST_F(ShareSheetTest, ThePresentersActivitiesFollowTheItemsOwnOnce)
{
    struct Case {
        ShareItem item;
        std::vector<ShareActivityType> extra;
        std::vector<ShareActivityType> offered;
    };
    const std::vector<Case> cases {
        { ShareItem::file(movie, "video/quicktime"), { ShareActivityType::openWith, ShareActivityType::copy },
            { ShareActivityType::save, ShareActivityType::openWith, ShareActivityType::copy } },
        { ShareItem::data(pngBytes(), "image/png", "Image.png"), { ShareActivityType::save },
            { ShareActivityType::save, ShareActivityType::copy, ShareActivityType::openWith } },
        { ShareItem::file(movie, "video/quicktime"), {}, { ShareActivityType::save, ShareActivityType::openWith } },
    };
    for (const auto& [item, extra, offered] : cases) {
        auto sheet = std::make_shared<ShareSheet>(item, copies());
        sheet->setApplicationActivities(extra);
        EXPECT_EQ(sheet->offeredActivities(), offered) << item.mimeType.toStdString();
        sheet->popoverOptions().sourceView = source;
        bool shown = false;
        anchor->present(sheet, false, [&] { shown = true; });
        ASSERT_TRUE(MainQueue::runUntil([&] { return shown; }, patience));
        const auto buttons = sheet->view()->findChildren<QPushButton*>();
        ASSERT_EQ(buttons.size(), static_cast<qsizetype>(offered.size())) << item.mimeType.toStdString();
        for (std::size_t index = 0; index < offered.size(); ++index) {
            EXPECT_EQ(buttons[static_cast<qsizetype>(index)], sheet->button(offered[index])) << index;
        }
        anchor->dismiss(false);
        MainQueue::drain();
    }
}

TEST_F(ShareSheetTest, SaveWritesTheFileWhereTheDialogSaysThenReportsAndCloses)
{
    const auto sheet = present(ShareItem::file(movie, "video/quicktime"));
    QTest::mouseClick(sheet->button(ShareActivityType::save), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return sheet->saveDialog() && sheet->saveDialog()->isVisible(); }, patience));
    auto* name = sheet->saveDialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("movie.mov")); // the item's own name is offered
    const QString target = sandbox.filePath("saved/kept.mov");
    ASSERT_TRUE(QDir().mkpath(sandbox.filePath("saved")));
    // The user picks a file in another folder and saves.
    sheet->saveDialog()->selectFile(target);
    static_cast<QDialog*>(sheet->saveDialog())->accept(); // the dialog's own checks, as its Save button

    ASSERT_TRUE(waitForOutcome());
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].activity, ShareActivityType::save);
    EXPECT_TRUE(outcomes[0].completed);
    EXPECT_FALSE(outcomes[0].error);
    EXPECT_EQ(readAll(target), movieBytes);
    EXPECT_EQ(anchor->presentedViewController(), nullptr); // reported once the sheet has gone
    EXPECT_EQ(QDir(sandbox.filePath("saved")).entryList(QDir::Files), QStringList { "kept.mov" }); // no leftovers
}

TEST(ShareItemTest, AProjectsItemIsNamedAfterItsTitleWithItsOwnExtension)
{
    const ShareItem movie = ShareItem::file("/tmp/3F2504E0-4F89-11D3-9A0C-0305E82C3301.mov", "video/quicktime");
    const ShareItem still = ShareItem::data(QByteArray("x"), "image/png", "Image.png");
    const QString longTitle(300, QChar(0x00E9));
    const struct {
        const char* name;
        const ShareItem& item;
        std::optional<QString> title;
        QString expected;
    } cases[] = {
        { "a movie", movie, QStringLiteral("Beach Day"), QStringLiteral("Beach Day.mov") },
        { "a still", still, QStringLiteral("Beach Day"), QStringLiteral("Beach Day.png") },
        { "no title", movie, std::nullopt, QStringLiteral("Untitled.mov") },
        { "a title of blanks", still, QStringLiteral("   "), QStringLiteral("Untitled.png") },
        { "folders in the title", movie, QStringLiteral("Trips/2024"), QStringLiteral("Trips-2024.mov") },
        { "a title that would hide the file", movie, QStringLiteral("..secret"), QStringLiteral("secret.mov") },
        { "control characters", movie, QStringLiteral("Line\nbreak\t"), QStringLiteral("Linebreak.mov") },
        { "a very long title", movie, longTitle, QString(100, QChar(0x00E9)) + QStringLiteral(".mov") },
    };
    for (const auto& each : cases) {
        EXPECT_EQ(each.item.titled(each.title).suggestedFileName, each.expected) << each.name;
    }
}

TEST_F(ShareSheetTest, SaveProposesTheTitledName)
{
    const auto sheet = present(ShareItem::file(movie, "video/quicktime").titled(QStringLiteral("Beach Day")));
    QTest::mouseClick(sheet->button(ShareActivityType::save), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return sheet->saveDialog() && sheet->saveDialog()->isVisible(); }, patience));
    auto* name = sheet->saveDialog()->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->text(), QStringLiteral("Beach Day.mov"));
    sheet->saveDialog()->reject();
}

TEST_F(ShareSheetTest, CancellingTheDialogKeepsTheSheetAndAFailedSaveReportsWhy)
{
    const auto sheet = present(ShareItem::data(pngBytes(), "image/png", "Image.png"));
    QTest::mouseClick(sheet->button(ShareActivityType::save), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return sheet->saveDialog() != nullptr; }, patience));
    sheet->saveDialog()->reject();
    MainQueue::drain();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(anchor->presentedViewController(), sheet.get());

    // A folder where the file should go cannot be replaced by it.
    const QString occupied = sandbox.filePath("occupied.png");
    ASSERT_TRUE(QDir().mkpath(occupied + "/inside"));
    QTest::mouseClick(sheet->button(ShareActivityType::save), Qt::LeftButton);
    ASSERT_TRUE(MainQueue::runUntil([&] { return sheet->saveDialog() != nullptr; }, patience));
    emit sheet->saveDialog()->fileSelected(occupied);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes[0].activity, ShareActivityType::save);
    EXPECT_FALSE(outcomes[0].completed);
    ASSERT_TRUE(outcomes[0].error);
    EXPECT_TRUE(outcomes[0].error->contains("occupied.png"));
    EXPECT_TRUE(QFileInfo(occupied).isDir());
}

TEST_F(ShareSheetTest, CopyPutsThePicturesOwnBytesOnTheClipboard)
{
    const platform::testing::ClipboardLock clipboardLock;
    const QByteArray png = pngBytes();
    const auto sheet = present(ShareItem::data(png, "image/png", "Image.png"));
    QTest::mouseClick(sheet->button(ShareActivityType::copy), Qt::LeftButton);
    ASSERT_TRUE(waitForOutcome());
    EXPECT_EQ(outcomes[0].activity, ShareActivityType::copy);
    EXPECT_TRUE(outcomes[0].completed);
    const QMimeData* copied = QApplication::clipboard()->mimeData();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->data("image/png"), png);
    EXPECT_TRUE(copied->hasImage());
}

TEST_F(ShareSheetTest, OpenWithOpensACopyThatOutlivesTheItem)
{
    struct Case {
        bool opens;
        bool completed;
    };
    for (const Case& testCase : { Case { true, true }, Case { false, false } }) {
        const auto [opens, completed] = testCase;
        outcomes.clear();
        std::optional<QUrl> opened;
        const auto sheet = present(ShareItem::file(movie, "video/quicktime"), [&](const QUrl& url) {
            opened = url;
            return testCase.opens;
        });
        QTest::mouseClick(sheet->button(ShareActivityType::openWith), Qt::LeftButton);
        ASSERT_TRUE(waitForOutcome());
        EXPECT_EQ(outcomes[0].activity, ShareActivityType::openWith);
        EXPECT_EQ(outcomes[0].completed, completed);
        EXPECT_EQ(outcomes[0].error.has_value(), !opens);
        ASSERT_TRUE(opened);
        const std::filesystem::path copy = opened->toLocalFile().toStdString();
        EXPECT_EQ(copy.filename(), "movie.mov");
        EXPECT_EQ(copy.parent_path().parent_path(), copies());
        EXPECT_EQ(readAll(opened->toLocalFile()), movieBytes);
    }
}

TEST_F(ShareSheetTest, ClosingTheSheetReportsNothingDone)
{
    for (const bool byEscape : { false, true }) {
        outcomes.clear();
        present(ShareItem::file(movie, "video/quicktime"));
        if (byEscape) {
            QTest::keyClick(&host, Qt::Key_Escape);
        } else {
            QTest::mouseClick(&host, Qt::LeftButton, {}, QPoint(5, 5));
        }
        ASSERT_TRUE(waitForOutcome());
        EXPECT_FALSE(outcomes[0].activity);
        EXPECT_FALSE(outcomes[0].completed);
        EXPECT_FALSE(outcomes[0].error);
        EXPECT_EQ(anchor->presentedViewController(), nullptr);
    }
}

TEST(ShareSheetScreenshots, AMoviesAndAPicturesSheetInBothAppearances)
{
    for (const bool picture : { false, true }) {
        const ShareItem item = picture ? ShareItem::data(pngBytes(), "image/png", "Image.png")
                                       : ShareItem::data(QByteArray("movie"), "video/quicktime", "Movie.mov");
        auto keep = std::make_shared<std::vector<std::shared_ptr<ShareSheet>>>();
        const auto [light, dark] = platform::ui::testing::writeScreenshots(
            picture ? QStringLiteral("share-sheet-picture") : QStringLiteral("share-sheet-movie"),
            [&](QWidget& window) {
                auto sheet = std::make_shared<ShareSheet>(item);
                keep->push_back(sheet);
                sheet->view()->setParent(&window);
                sheet->view()->resize(sheet->preferredContentSize());
                return sheet->view();
            },
            QSize(240, 160));
        // The buttons follow the appearance.
        EXPECT_NE(light.pixelColor(120, 30), dark.pixelColor(120, 30));
    }
}

} // namespace
