#pragma once

#include <HelpView/ReferenceViewProvider.hpp>
#include <HelpView/TutorialIndexLayout.hpp>
#include <HelpView/TutorialManager.hpp>
#include <HelpView/TutorialSetUp.hpp>

#include <AppNavigationManager/AppNavigationManager.hpp>

#include <platform/network/Reachability.hpp>
#include <platform/ui/ViewController.hpp>

#include <QLabel>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QScrollArea;

namespace help_view {

// One tutorial of the grid: its rounded picture under its title, with a green check mark when completed.
class TutorialIndexCollectionViewCell : public QWidget {
    Q_OBJECT

public:
    explicit TutorialIndexCollectionViewCell(QWidget* parent = nullptr);

    void configure(const Tutorial& tutorial, bool completed);
    [[nodiscard]] QLabel* titleLabel() const { return titleLabel_; }
    [[nodiscard]] QLabel* completedImageView() const { return completedImageView_; }

signals:
    void clicked();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* titleLabel_;
    QLabel* imageView_;
    QLabel* completedImageView_;
    QPixmap picture_;
};

// The pink banner that says the tutorials need the internet.
class UnreachableHeaderView : public QWidget {
    Q_OBJECT

public:
    explicit UnreachableHeaderView(QWidget* parent = nullptr);

private:
    QLabel* label_;
};

// The grid of tutorials. Picking one that has a project opens its description; one with only a page closes
// the index and shows the page in the floating player against the provider's reference view. While the
// machine is offline a banner shows above the grid. Documentation opens the full help page. Main thread.
class TutorialIndexCollectionViewController : public platform::ui::ViewController, public TutorialManagerDelegate {
    Q_OBJECT

public:
    // Over the shared tutorial list, the system's reachability and the application's set-up.
    TutorialIndexCollectionViewController();
    TutorialIndexCollectionViewController(TutorialManager& manager,
        std::unique_ptr<platform::network::Reachability> reachability, std::function<TutorialSetUp()> setUp);
    ~TutorialIndexCollectionViewController() override;

    std::weak_ptr<app_navigation_manager::AppNavigationManager> appNavigationManager;
    std::weak_ptr<ReferenceViewProvider> referenceViewProvider;

    void didSelectItem(int index);
    void documentationButtonTapped();
    void doneButtonTapped();

    void insertTutorials(const std::vector<int>& indexes) override;
    void deleteTutorial(int index) override;
    void reloadTutorial(int index) override;
    void reloadTutorials() override;

    [[nodiscard]] const std::vector<TutorialIndexCollectionViewCell*>& cells() const { return cells_; }
    [[nodiscard]] bool isHeaderVisible() const { return isHeaderVisible_; }
    [[nodiscard]] QWidget* header() const;
    [[nodiscard]] QScrollArea* scrollArea() const { return scrollArea_; }

protected:
    std::unique_ptr<QWidget> loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    [[nodiscard]] TutorialIndexCollectionViewCell* makeCell(int index);
    void layoutCells();
    [[nodiscard]] std::shared_ptr<const TutorialSetUp> setUp();

    TutorialManager& tutorialManager_;
    std::unique_ptr<platform::network::Reachability> reachability_;
    std::function<TutorialSetUp()> makeSetUp_;
    std::shared_ptr<const TutorialSetUp> setUp_;
    bool isHeaderVisible_ = false;
    UnreachableHeaderView* header_ = nullptr;
    QScrollArea* scrollArea_ = nullptr;
    // The scroll area's viewport, whose resizes lay the cells out.
    QPointer<QWidget> viewport_;
    QWidget* grid_ = nullptr;
    std::vector<TutorialIndexCollectionViewCell*> cells_;
};

} // namespace help_view
