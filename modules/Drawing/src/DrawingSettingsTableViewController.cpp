#include "Drawing/DrawingSettingsTableViewController.hpp"

#include "Drawing/DocumentEditing.hpp"
#include "Drawing/SVGSerializer.hpp"

#include <Common/ControlBuilders.hpp>

#include <HelpView/FloatingPlayerPresentation.hpp>

#include <platform/files/StandardFolders.hpp>
#include <platform/ui/Fonts.hpp>
#include <platform/ui/NamedAssets.hpp>
#include <platform/ui/NavigationController.hpp>

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QStyle>
#include <QVBoxLayout>

#include <cmath>

namespace drawing {

namespace {

struct Row {
    const char* singular;
    const char* plural;
};
constexpr Row frameRateRow { " frame per second", " frames per second" };
constexpr Row ghostBeforeRow { " frame before", " frames before" };
constexpr Row ghostAfterRow { " frame after", " frames after" };

using DocumentUpdate = std::function<void(model::DrawingSequenceDocument&, std::int64_t)>;

DrawingReducer settingMutation(float value, DrawingSettingsChangeType change, DocumentUpdate update)
{
    const auto number = settingsValue(value);
    return [number, change, update = std::move(update)](const DrawingModel& model) -> std::optional<DrawingState> {
        auto document = model.document;
        update(document, number);
        return DrawingState { DrawingModel { std::move(document), change, std::nullopt },
            DrawingAction::drawingSettingsModified };
    };
}

QString rowText(std::int64_t value, const Row& row)
{
    return settingsValueText(value, QString::fromLatin1(row.singular), QString::fromLatin1(row.plural));
}

// A slider's value now and then at every change the user makes.
platform::reactive::Observable<float> values(platform::ui::Slider* slider)
{
    const QPointer<platform::ui::Slider> weak(slider);
    return platform::reactive::Observable<float>::create([weak](platform::reactive::Observer<float> observer) {
        if (!weak) {
            observer.onCompleted();
            return platform::reactive::Disposable::empty();
        }
        observer.onNext(weak->currentValue());
        return weak->valueChanges().subscribe([observer](float value) { observer.onNext(value); });
    });
}

constexpr int valuePixelSize = 15;
constexpr int smallestValuePixelSize = 11;

// The value in the standard size where it fits beside its slider, else a little smaller: never cut short.
void fitValueFont(QLabel& label)
{
    const int width = label.contentsRect().width();
    if (width > 0) {
        label.setFont(platform::ui::fittingFont(label.font(), label.text(), width, valuePixelSize, smallestValuePixelSize));
    }
}

void showValue(QLabel& label, std::int64_t value, const Row& row)
{
    label.setText(rowText(value, row));
    fitValueFont(label);
}

class ValueLabel final : public QLabel {
public:
    using QLabel::QLabel;

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QLabel::resizeEvent(event);
        fitValueFont(*this);
    }
};

QLabel* makeValueLabel()
{
    auto* label = new ValueLabel;
    label->setTextFormat(Qt::RichText);
    QFont font = label->font();
    font.setPixelSize(valuePixelSize);
    label->setFont(font);
    label->setFixedHeight(21);
    return label;
}

QLabel* makeHeader(const QString& title)
{
    auto* header = new QLabel(title);
    header->setFixedHeight(44);
    header->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    header->setContentsMargins(16, 0, 16, 6);
    QFont font = header->font();
    font.setPixelSize(13);
    header->setFont(font);
    return header;
}

} // namespace

std::int64_t settingsValue(float value)
{
    return std::isfinite(value) ? static_cast<std::int64_t>(std::trunc(value)) : 0;
}

QString settingsValueText(std::int64_t value, const QString& singular, const QString& plural)
{
    return QStringLiteral("<b>%1</b>%2").arg(value).arg((value == 1 ? singular : plural).toHtmlEscaped());
}

QString animatedSVGFileName(const QDateTime& localTime)
{
    return localTime.toString(QStringLiteral("yyyyMMdd'T'HHmmss")) + QStringLiteral(".svg");
}

DrawingReducer frameRateMutation(float value)
{
    return settingMutation(value, DrawingSettingsChangeType::framesPerSecond,
        [](model::DrawingSequenceDocument& document, std::int64_t n) { document.drawingSequence.framesPerSecond = n; });
}

DrawingReducer ghostBeforeMutation(float value)
{
    return settingMutation(value, DrawingSettingsChangeType::ghostFrames,
        [](model::DrawingSequenceDocument& document, std::int64_t n) { document.ghostBefore = n; });
}

DrawingReducer ghostAfterMutation(float value)
{
    return settingMutation(value, DrawingSettingsChangeType::ghostFrames,
        [](model::DrawingSequenceDocument& document, std::int64_t n) { document.ghostAfter = n; });
}

DrawingReducer settingsClosingMutation()
{
    return [](const DrawingModel& model) -> std::optional<DrawingState> {
        if (!model.hasScratch()) {
            return std::nullopt;
        }
        return DrawingState { DrawingModel { model.document, std::any(), std::nullopt },
            DrawingAction::drawingSettingsModified };
    };
}

DrawingSettingsTableViewController::DrawingSettingsTableViewController(SharedDrawingLoadableMap drawingLoadableMap,
    std::optional<std::vector<platform::ui::ShareActivityType>> exportActivities)
    : drawingLoadableMap_(std::move(drawingLoadableMap))
    , exportActivities_(std::move(exportActivities))
    , frameRateSlider_(common::makeSlider(new platform::ui::Slider, 1, 30, 15))
    , ghostBeforeSlider_(common::makeSlider(new platform::ui::Slider, 0, 3, 3))
    , ghostAfterSlider_(common::makeSlider(new platform::ui::Slider, 0, 3, 0))
    , frameRateLabel_(makeValueLabel())
    , ghostBeforeLabel_(makeValueLabel())
    , ghostAfterLabel_(makeValueLabel())
    , doneButton_(new QToolButton)
    , exportButton_(new QToolButton)
    , pendingView_(std::make_unique<QWidget>())
    , stateObservable_(platform::reactive::Observable<DrawingReducer>::empty())
    , exportFolder_(platform::files::temporaryFolder())
    , clock_([] { return QDateTime::currentDateTime(); })
{
    setTitle(QStringLiteral("Animation Settings"));
    setPreferredContentSize(QSize(320, 228));
    doneButton_->setText(QStringLiteral("Done"));
    exportButton_->setIcon(pendingView_->style()->standardIcon(QStyle::SP_DialogSaveButton));
    exportButton_->setToolTip(QStringLiteral("Export as animated SVG"));
    setNavigationBarItems({ exportButton_ }, { doneButton_ });
    connect(doneButton_, &QToolButton::clicked, this, [this] {
        if (auto* navigation = navigationController()) {
            navigation->dismiss(true);
        } else {
            dismiss(true);
        }
    });
    connect(exportButton_, &QToolButton::clicked, this, [this] { handleExport(); });

    const std::pair<platform::ui::Slider*, std::pair<QLabel*, Row>> bindings[] = {
        { frameRateSlider_, { frameRateLabel_, frameRateRow } },
        { ghostBeforeSlider_, { ghostBeforeLabel_, ghostBeforeRow } },
        { ghostAfterSlider_, { ghostAfterLabel_, ghostAfterRow } },
    };
    for (const auto& [slider, target] : bindings) {
        values(slider)
            .subscribe([label = QPointer(target.first), row = target.second](float value) {
                if (label) {
                    showValue(*label, settingsValue(value), row);
                }
            })
            .disposed(disposeBag_);
    }
    using platform::reactive::Observable;
    stateObservable_ = Observable<DrawingReducer>::merge({
        values(frameRateSlider_).map([](float value) { return frameRateMutation(value); }),
        values(ghostBeforeSlider_).map([](float value) { return ghostBeforeMutation(value); }),
        values(ghostAfterSlider_).map([](float value) { return ghostAfterMutation(value); }),
        closing_.asObservable().map([](platform::reactive::Unit) { return settingsClosingMutation(); }),
    });
}

DrawingSettingsTableViewController::~DrawingSettingsTableViewController() = default;

std::unique_ptr<QWidget> DrawingSettingsTableViewController::loadView() { return std::move(pendingView_); }

void DrawingSettingsTableViewController::viewDidLoad()
{
    QWidget* root = view();
    root->setAutoFillBackground(true);
    QPalette palette = root->palette();
    palette.setColor(QPalette::Window,
        platform::ui::namedColor(QStringLiteral("standardPanelBackground")).value_or(QColor(249, 249, 249)));
    root->setPalette(palette);
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const auto addRow = [column](platform::ui::Slider* slider, QLabel* label) {
        auto* row = new QWidget;
        row->setFixedHeight(44);
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 0, 16, 0);
        line->setSpacing(8);
        slider->setFixedWidth(125);
        line->addWidget(slider, 0, Qt::AlignVCenter);
        line->addWidget(label, 1, Qt::AlignVCenter);
        column->addWidget(row);
    };
    column->addWidget(makeHeader(QStringLiteral("FRAME RATE")));
    addRow(frameRateSlider_, frameRateLabel_);
    column->addWidget(makeHeader(QStringLiteral("GHOST FRAMES")));
    addRow(ghostBeforeSlider_, ghostBeforeLabel_);
    addRow(ghostAfterSlider_, ghostAfterLabel_);
    column->addStretch(1);

    if (store_) {
        const auto document = store_->model().document;
        const std::tuple<platform::ui::Slider*, QLabel*, Row, std::int64_t> rows[] = {
            { frameRateSlider_, frameRateLabel_, frameRateRow, document.drawingSequence.framesPerSecond },
            { ghostBeforeSlider_, ghostBeforeLabel_, ghostBeforeRow, document.ghostBefore },
            { ghostAfterSlider_, ghostAfterLabel_, ghostAfterRow, document.ghostAfter },
        };
        for (const auto& [slider, label, row, value] : rows) {
            slider->setCurrentValue(static_cast<float>(value));
            showValue(*label, value, row);
        }
    }
}

void DrawingSettingsTableViewController::viewWillAppear(bool)
{
    // In a popover with an arrow a click outside closes the sheet: Done is not needed there.
    const auto* holder = navigationController();
    const bool hasArrow
        = holder ? holder->popoverArrowDirection().has_value() : popoverArrowDirection().has_value();
    doneButton_->setVisible(!hasArrow);
}

void DrawingSettingsTableViewController::viewWillDisappear(bool)
{
    closing_.onNext(platform::reactive::Unit {});
}

void DrawingSettingsTableViewController::handleExport()
{
    if (store_) {
        const auto document = store_->model().document;
        if (const auto* drawing = selectedDrawing(document)) {
            if (const auto found = drawingLoadableMap_->find(drawing->id); found != drawingLoadableMap_->end()) {
                found->second->reloadIfChanged();
            }
        }
    }
    exportAnimatedSVG();
}

void DrawingSettingsTableViewController::exportAnimatedSVG()
{
    auto* holder = navigationController() ? static_cast<platform::ui::ViewController*>(navigationController())
                                          : static_cast<platform::ui::ViewController*>(this);
    if (!store_ || holder->modalPresentationStyle() != platform::ui::PresentationStyle::popover) {
        return;
    }
    const auto document = store_->model().document;
    const QPointer<platform::ui::ViewController> presenting(holder->presentingViewController());
    const QPointer<QWidget> sourceView(holder->popoverOptions().sourceView);
    const QRect sourceRect = holder->popoverOptions().sourceRect;

    QString svg;
    try {
        svg = SVGSerializer().serialize(document.drawingSequence);
    } catch (const std::exception&) {
        return;
    }
    QDir().mkpath(exportFolder_);
    const QString path = QDir(exportFolder_).filePath(animatedSVGFileName(clock_()));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(svg.toUtf8()) < 0) {
        return;
    }
    file.close();

    auto activities = exportActivities_;
    holder->dismiss(true, [presenting, sourceView, sourceRect, path, activities, title = projectTitle_] {
        if (!presenting || !sourceView) {
            QFile::remove(path);
            return;
        }
        auto sheet = std::make_shared<platform::ui::ShareSheet>(
            platform::ui::ShareItem::file(path.toStdString(), QStringLiteral("image/svg+xml")).titled(title));
        sheet->setApplicationActivities(activities.value_or(std::vector<platform::ui::ShareActivityType> {}));
        sheet->setModalPresentationStyle(platform::ui::PresentationStyle::popover);
        sheet->popoverOptions().sourceView = sourceView;
        sheet->popoverOptions().sourceRect = sourceRect;
        sheet->popoverOptions().permittedArrowDirections = static_cast<int>(platform::ui::ArrowDirection::up);
        sheet->setCompletionWithItemsHandler([](auto, bool, auto) { });
        help_view::presentRaisingFloatingPlayer(*presenting, sheet, true);
    });
}

} // namespace drawing
