#pragma once

#include <platform/ui/ViewController.hpp>

#include <QByteArray>
#include <QFileDialog>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace platform::ui {

// What a share sheet hands on: a file, or bytes made in memory (an encoded still).
struct ShareItem {
    static ShareItem file(std::filesystem::path path, QString mimeType);
    static ShareItem data(QByteArray bytes, QString mimeType, QString suggestedFileName);

    std::optional<std::filesystem::path> path;
    QByteArray bytes;
    QString mimeType;
    QString suggestedFileName;

    // The item as a project's: saved and opened under the project's title, with the suggested name's extension
    // kept; "Untitled" when the title is missing or holds nothing a file name can.
    [[nodiscard]] ShareItem titled(const std::optional<QString>& title) const;

    // Pictures (stills and GIFs) can go to the clipboard as they are; movies cannot.
    [[nodiscard]] bool isImage() const { return mimeType.startsWith(QLatin1String("image/")); }
};

enum class ShareActivityType { save, copy, openWith };

// The desktop's share sheet: a small panel of activities for one item. "Save…" writes it where a file dialog
// says, "Copy" puts a picture's bytes on the clipboard, "Open with…" opens a copy of it in the desktop's
// application for its type (the copies stay until the next start, since that application may read them late).
// Present it as a popover; the completion runs once, after the sheet has gone, with the activity that ran (none
// when the user closed the sheet), whether it completed and, when it failed, why.
class ShareSheet : public ViewController {
    Q_OBJECT

public:
    using Completion
        = std::function<void(std::optional<ShareActivityType>, bool completed, std::optional<QString> error)>;
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `copiesFolder` receives the copies "Open with…" opens; `openUrl` opens one (the desktop's opener by default).
    explicit ShareSheet(
        ShareItem item, std::filesystem::path copiesFolder = sharedCopiesFolder(), UrlOpener openUrl = {});
    ~ShareSheet() override;

    // The activities offered for an item, in the sheet's order.
    [[nodiscard]] static std::vector<ShareActivityType> activities(const ShareItem& item);
    // The folder of the copies "Open with…" made, inside the application's temporary folder; start-up empties it.
    [[nodiscard]] static std::filesystem::path sharedCopiesFolder();

    void setCompletionWithItemsHandler(Completion completion) { completion_ = std::move(completion); }
    // Activities the presenter offers besides the item's own, set before the sheet shows; one the item offers
    // already is not repeated.
    void setApplicationActivities(std::vector<ShareActivityType> activities)
    {
        applicationActivities_ = std::move(activities);
    }
    [[nodiscard]] const std::vector<ShareActivityType>& applicationActivities() const { return applicationActivities_; }
    // What the sheet offers, in its order: the item's own activities, then the presenter's.
    [[nodiscard]] std::vector<ShareActivityType> offeredActivities() const;
    [[nodiscard]] const ShareItem& item() const { return item_; }
    // The button of an activity; null when the item does not offer it.
    [[nodiscard]] QPushButton* button(ShareActivityType activity) const;
    // The file dialog of "Save…" while it is open.
    [[nodiscard]] QFileDialog* saveDialog() const { return saveDialog_; }

protected:
    void viewDidLoad() override;

private:
    void run(ShareActivityType activity);
    void chooseSaveLocation();
    [[nodiscard]] std::optional<QString> save(const QString& target) const;
    [[nodiscard]] std::optional<QString> copyToClipboard() const;
    [[nodiscard]] std::optional<QString> openCopy() const;
    void finish(std::optional<ShareActivityType> activity, bool completed, std::optional<QString> error);

    ShareItem item_;
    std::filesystem::path copiesFolder_;
    UrlOpener openUrl_;
    Completion completion_;
    std::vector<ShareActivityType> applicationActivities_;
    std::vector<std::pair<ShareActivityType, QPointer<QPushButton>>> buttons_;
    QPointer<QFileDialog> saveDialog_;
    bool finished_ = false;
};

} // namespace platform::ui
