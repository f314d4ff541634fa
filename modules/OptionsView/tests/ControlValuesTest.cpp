#include <OptionsView/ControlValues.hpp>

#include <QAbstractButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using namespace options_view;

TEST(ControlValues, EachSubscriberGetsTheCurrentValueThenTheUsersChanges)
{
    auto segments = std::make_unique<platform::ui::SegmentedControl>();
    segments->insertSegment("Front", 0);
    segments->insertSegment("Back", 1);
    segments->setSelectedIndex(1);
    auto toggle = std::make_unique<platform::ui::Switch>();
    toggle->setChecked(true);
    auto field = std::make_unique<platform::ui::TextField>();
    field->setText("Beach");

    std::vector<int> indexes;
    std::vector<bool> switches;
    std::vector<QString> texts;
    platform::reactive::DisposeBag bag;
    selectedIndexValues(segments.get()).subscribe([&](int index) { indexes.push_back(index); }).disposed(bag);
    switchValues(toggle.get()).subscribe([&](bool on) { switches.push_back(on); }).disposed(bag);
    textValues(field.get()).subscribe([&](const QString& text) { texts.push_back(text); }).disposed(bag);

    segments->setSelectedIndex(0);
    QTest::mouseClick(segments->segmentButton(0), Qt::LeftButton);
    QTest::mouseClick(segments->segmentButton(1), Qt::LeftButton);
    QTest::mouseClick(toggle.get(), Qt::LeftButton);
    field->setText("quiet");
    field->setFocus();
    QTest::keyClick(field.get(), Qt::Key_S);
    EXPECT_EQ(indexes, (std::vector<int> { 1, 1 })) << "silent selections and re-selections are not changes";
    EXPECT_EQ(switches, (std::vector<bool> { true, false }));
    EXPECT_EQ(texts, (std::vector<QString> { "Beach", "quiets" }));

    segments.reset();
    std::vector<int> late;
    bool completed = false;
    selectedIndexValues(nullptr).subscribe([&](int index) { late.push_back(index); }, {}, [&] { completed = true; }).disposed(bag);
    EXPECT_TRUE(late.empty());
    EXPECT_TRUE(completed);
}

} // namespace
