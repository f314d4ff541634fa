#include <platform/errors/CodedException.hpp>

#include <gtest/gtest.h>

namespace {

enum class SampleError { missingThing, illegalThing };

std::string describe(SampleError error)
{
    return error == SampleError::missingThing ? "SampleError.missingThing" : "SampleError.illegalThing";
}

using SampleException = platform::errors::CodedException<SampleError>;

TEST(CodedException, CarriesTheCaseAndNamesItInTheMessage)
{
    const struct {
        SampleError code;
        std::string detail;
        std::string message;
    } cases[] = {
        { SampleError::missingThing, "", "SampleError.missingThing" },
        { SampleError::illegalThing, "layers[2].tick", "SampleError.illegalThing: layers[2].tick" },
    };
    for (const auto& expected : cases) {
        try {
            throw SampleException(expected.code, expected.detail);
        } catch (const std::runtime_error& error) {
            const auto& coded = dynamic_cast<const SampleException&>(error);
            EXPECT_EQ(coded.code(), expected.code);
            EXPECT_EQ(coded.detail(), expected.detail);
            EXPECT_EQ(std::string(error.what()), expected.message);
        }
    }
}

// A text type of another library: all the exception asks of it is toStdString().
struct ForeignText {
    std::string text;
    [[nodiscard]] std::string toStdString() const { return text; }
};

TEST(CodedException, TakesItsDetailFromAForeignTextAndComparesAsAValue)
{
    const SampleException fromForeign(SampleError::illegalThing, ForeignText { "key \"red\"" });
    EXPECT_EQ(fromForeign.detail(), "key \"red\"");
    EXPECT_EQ(fromForeign, SampleException(SampleError::illegalThing, "key \"red\""));
    EXPECT_NE(fromForeign, SampleException(SampleError::missingThing, "key \"red\""));
    EXPECT_NE(fromForeign, SampleException(SampleError::illegalThing, "key \"green\""));
}

} // namespace
