#include <Common/Functional.hpp>
#include <Common/FunctionalKeyPaths.hpp>
#include <Common/FunctionalMutators.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

using common::Logged;

TEST(FunctionalCombinators, PipeAndCompositionApplyInTheirOrder)
{
    const auto addOne = [](int x) { return x + 1; };
    const auto twice = [](int x) { return x * 2; };
    const auto describe = [](int x) { return std::to_string(x); };

    EXPECT_EQ(common::pipe(3, addOne), 4);
    EXPECT_EQ(common::composeForward(addOne, twice)(3), 8);
    EXPECT_EQ(common::composeBackward(addOne, twice)(3), 7);
    EXPECT_EQ(common::composeForward(common::composeForward(addOne, twice), describe)(3), "8");

    // Function values of other kinds compose the same way.
    const std::function<int(int)> stored = twice;
    int (*const pointer)(int) = [](int x) { return x - 5; };
    EXPECT_EQ(common::composeForward(stored, pointer)(10), 15);
}

TEST(FunctionalCombinators, ForwardCompositionOfInPlaceChangesAppliesBothToTheSameValue)
{
    const auto append = [](std::string& text) { text += "a"; };
    const auto shout = [](std::string& text) { text += "!"; };
    std::string text = "x";
    common::composeForward(append, shout)(text);
    EXPECT_EQ(text, "xa!");
}

TEST(FunctionalCombinators, LoggedCompositionJoinsLogsInOrder)
{
    const auto parse = [](const std::string& text) { return Logged<int> { std::stoi(text), { "parsed", "ok" } }; };
    const auto square = [](int x) { return Logged<long> { static_cast<long>(x) * x, { "squared" } }; };
    const auto [value, log] = common::composeLogged(parse, square)(std::string("12"));
    EXPECT_EQ(value, 144);
    EXPECT_EQ(log, (std::vector<std::string> { "parsed", "ok", "squared" }));
}

TEST(FunctionalCombinators, CurryTakesArgumentsOneByOne)
{
    const auto join = common::curry([](const std::string& a, const std::string& b) { return a + "/" + b; });
    const auto underRoot = join(std::string("root"));
    EXPECT_EQ(underRoot(std::string("a")), "root/a");
    EXPECT_EQ(underRoot(std::string("b")), "root/b");
}

TEST(FunctionalCombinators, ArrayAndOptionalMap)
{
    const auto length = [](const std::string& text) { return text.size(); };
    EXPECT_EQ(
        common::arrayMap(length)(std::vector<std::string> { "abc", "", "de" }), (std::vector<std::size_t> { 3, 0, 2 }));
    EXPECT_TRUE(common::arrayMap(length)(std::vector<std::string> {}).empty());
    EXPECT_EQ(common::optionalMap(length)(std::optional<std::string>("abcd")), std::optional<std::size_t>(4));
    EXPECT_EQ(common::optionalMap(length)(std::optional<std::string>()), std::nullopt);
}

TEST(FunctionalCombinators, ClampedLimitsToTheClosedRange)
{
    struct Case {
        double value, lower, upper, expected;
    };
    const Case cases[] = { { 5, 0, 3, 3 }, { -1, 0, 3, 0 }, { 2, 0, 3, 2 }, { 0, 0, 3, 0 }, { 3, 0, 3, 3 },
        { 7, 4, 4, 4 }, { -std::numeric_limits<double>::infinity(), -1, 1, -1 } };
    for (const Case& c : cases) {
        EXPECT_EQ(common::clamped(c.value, c.lower, c.upper), c.expected) << c.value;
    }
    EXPECT_EQ(common::clamped(5, 0, 3), 3);
    EXPECT_EQ(common::clamped(std::string("m"), std::string("a"), std::string("f")), "f");
}

struct Size {
    int width = 0;
    int height = 0;
    bool operator==(const Size&) const = default;
};

struct Box {
    Size size;
    std::string name;
    bool operator==(const Box&) const = default;
};

// A class with identity whose state is reached through accessors.
class Counter {
public:
    virtual ~Counter() = default;
    int count() const { return count_; }
    void setCount(int count) { count_ = count; }

private:
    int count_ = 0;
};

class NamedCounter : public Counter {
public:
    std::string name = "n";
};

TEST(FunctionalKeyPaths, UpdaterOfAValueRootReturnsAChangedCopy)
{
    const Box box { { 2, 3 }, "b" };
    const auto updateSize = common::keyPathUpdater(&Box::size);
    const auto doubleWidth = updateSize([](Size size) { return Size { size.width * 2, size.height }; });
    EXPECT_EQ(doubleWidth(box), (Box { { 4, 3 }, "b" }));
    EXPECT_EQ(box, (Box { { 2, 3 }, "b" }));

    const auto rename = common::setConstant(common::keyPathUpdater(&Box::name), std::string("c"));
    EXPECT_EQ(rename(box).name, "c");
}

TEST(FunctionalKeyPaths, UpdaterOfAnObjectChangesTheObjectItself)
{
    NamedCounter counter;
    const auto countPath = common::keyPath(&Counter::count, &Counter::setCount);
    const auto setToSeven = common::setConstant(common::keyPathUpdater(countPath), 7);
    NamedCounter* const result = setToSeven(&counter);
    EXPECT_EQ(result, &counter);
    EXPECT_EQ(counter.count(), 7);

    const auto increment = common::keyPathUpdater(countPath)([](int count) { return count + 1; });
    common::composeForward(increment, increment)(&counter);
    EXPECT_EQ(counter.count(), 9);
}

TEST(FunctionalKeyPaths, GetterAndMutatorReachNestedValues)
{
    const auto widthPath = common::keyPath<Box>(
        [](const Box& box) { return box.size.width; }, [](Box& box, int width) { box.size.width = width; });
    Box box { { 2, 3 }, "b" };
    EXPECT_EQ(common::keyPathGetter(widthPath)(box), 2);
    EXPECT_EQ(common::keyPathGetter(&Box::name)(&box), "b");

    common::keyPathMutator(widthPath, [](int& width) { width += 10; })(box);
    common::keyPathMutator(&Box::name, [](std::string& name) { name += "!"; })(box);
    EXPECT_EQ(box, (Box { { 12, 3 }, "b!" }));
}

struct Editor {
    Size size;
    int clicks = 0;
};

struct ResizeAction {
    int by = 0;
};

struct EditorAction {
    std::optional<ResizeAction> resize;
    bool click = false;
};

const common::Mutator<Size, ResizeAction> growOrRefuse = [](const Size& size, const ResizeAction& action) {
    if (action.by == 0) {
        return std::optional<Size>();
    }
    return std::optional<Size>(Size { size.width + action.by, size.height + action.by });
};

TEST(FunctionalMutators, PullbackRunsTheSubMutatorOnlyForItsActions)
{
    const auto editorMutator = common::pullbackMutator(growOrRefuse, &Editor::size, &EditorAction::resize);
    const Editor editor { { 1, 1 }, 5 };

    const auto grown = editorMutator(editor, EditorAction { ResizeAction { 2 }, false });
    ASSERT_TRUE(grown);
    EXPECT_EQ(grown->size, (Size { 3, 3 }));
    EXPECT_EQ(grown->clicks, 5);

    EXPECT_FALSE(editorMutator(editor, EditorAction { std::nullopt, true }));
    EXPECT_FALSE(editorMutator(editor, EditorAction { ResizeAction { 0 }, false }));
}

TEST(FunctionalMutators, CombinedMutatorsRunInOrderAndAlwaysReturnAState)
{
    const common::Mutator<Editor, EditorAction> countClicks = [](const Editor& editor, const EditorAction& action) {
        if (!action.click) {
            return std::optional<Editor>();
        }
        Editor next = editor;
        next.clicks = next.clicks * 10 + 1;
        return std::optional<Editor>(next);
    };
    const common::Mutator<Editor, EditorAction> resize
        = common::pullbackMutator(growOrRefuse, &Editor::size, &EditorAction::resize);
    const Editor editor { { 1, 1 }, 2 };

    const auto both = common::combineMutators<Editor, EditorAction>({ countClicks, resize, countClicks });
    const auto result = both(editor, EditorAction { ResizeAction { 1 }, true });
    ASSERT_TRUE(result);
    EXPECT_EQ(result->clicks, 211);
    EXPECT_EQ(result->size, (Size { 2, 2 }));

    const auto unchanged = both(editor, EditorAction {});
    ASSERT_TRUE(unchanged);
    EXPECT_EQ(unchanged->clicks, 2);

    const auto none = common::combineMutators<Editor, EditorAction>({});
    const auto same = none(editor, EditorAction { ResizeAction { 1 }, true });
    ASSERT_TRUE(same);
    EXPECT_EQ(same->size, editor.size);
    EXPECT_EQ(same->clicks, editor.clicks);
}

} // namespace
