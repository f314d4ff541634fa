#pragma once

#include <TutorialView/TutorialBookState.hpp>

#include <platform/ui/ViewController.hpp>

#include <QUrl>

#include <memory>
#include <optional>

class QLabel;
class QTextEdit;

namespace tutorial_view {

class TutorialAssetView;

// Where a book's assets come from: the module's bundle, and otherwise an https host serving
// "/cycloraTutorials/<book key>/<file>". No host is set unless the application gives one.
struct TutorialAssetSource {
    QString bundleFolder = QStringLiteral(":/Libraries_TutorialView");
    std::optional<QUrl> remoteHost;

    // The asset's location, or none when it is not bundled and cannot be fetched.
    [[nodiscard]] std::optional<QUrl> locate(const QString& tutorialKey, const QString& assetFilename) const;
};

// One page of a book: its picture or muted looping video in a 16:9 frame zoomed to its crop rectangle,
// with its title and text; stacked in a tall window, side by side in a low one.
class TutorialPageViewController : public platform::ui::ViewController {
    Q_OBJECT

public:
    // None when the asset has no location.
    [[nodiscard]] static std::shared_ptr<TutorialPageViewController> make(int pageIndex,
        const TutorialPageState& pageState, const QString& tutorialKey, const TutorialAssetSource& source);

    [[nodiscard]] int pageIndex() const { return pageIndex_; }
    [[nodiscard]] TutorialAssetView* assetView() const { return assetView_; }
    [[nodiscard]] QWidget* assetContainerView() const { return assetContainerView_; }
    [[nodiscard]] QLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] QTextEdit* bodyTextView() const { return bodyTextView_; }
    [[nodiscard]] bool isSideBySide() const { return sideBySide_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TutorialPageViewController(int pageIndex, const TutorialPageState& pageState, TutorialAssetView* assetView);
    void applyLayout();

    int pageIndex_;
    TutorialPageState pageState_;
    TutorialAssetView* assetView_;
    QWidget* assetContainerView_ = nullptr;
    QLabel* titleLabel_ = nullptr;
    QTextEdit* bodyTextView_ = nullptr;
    bool sideBySide_ = false;
    double titleHeight_ = 0;
};

} // namespace tutorial_view
