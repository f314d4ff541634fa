#include <platform/media/MediaComposition.hpp>
#include <platform/media/MediaError.hpp>

#include <gtest/gtest.h>

using namespace platform::media;

namespace {

TimeRange seconds(double start, double duration)
{
    return { mediaTimeFromSeconds(start), mediaTimeFromSeconds(duration) };
}

TEST(MediaCompositionTest, TicksAndMicrosecondsMeetExactly)
{
    EXPECT_EQ(mediaTimeFromTicks(60), mediaTimeFromSeconds(1.0));
    EXPECT_EQ(mediaTimeFromTicks(1) * 3, mediaTimeFromSeconds(0.05));
    EXPECT_EQ(mediaTimeFromTicks(7) + mediaTimeFromTicks(13), mediaTimeFromTicks(20));
    EXPECT_DOUBLE_EQ(platform::media::seconds(mediaTimeFromTicks(90)), 1.5);
}

TEST(MediaCompositionTest, RangeAlgebra)
{
    struct Case {
        TimeRange a, b, intersection, unionRange;
    };
    const Case cases[] = {
        { seconds(0, 5), seconds(5, 3), seconds(5, 0), seconds(0, 8) }, // touching
        { seconds(0, 5), seconds(4, 2), seconds(4, 1), seconds(0, 6) }, // overlapping
        { seconds(0, 2), seconds(4, 2), seconds(4, 0), seconds(0, 6) }, // apart: the union spans the gap
        { seconds(1, 8), seconds(2, 3), seconds(2, 3), seconds(1, 8) }, // inside
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.intersection(c.b), c.intersection);
        EXPECT_EQ(c.a.unionWith(c.b), c.unionRange);
        EXPECT_EQ(c.b.unionWith(c.a), c.unionRange);
    }
    EXPECT_TRUE(seconds(0, 8).contains(seconds(5, 3)));
    EXPECT_FALSE(seconds(0, 8).contains(seconds(5, 4)));
}

TEST(MediaCompositionTest, TracksAreBuiltFrontToBackWithGapsFilled)
{
    MutableComposition composition;
    const auto audio = composition.addMutableTrack(MediaType::audio);
    ASSERT_EQ(audio, 1);
    const SourceTrack source { "tone.wav", MediaType::audio, seconds(0, 10) };
    composition.insertTimeRange(*audio, seconds(2, 1), source, mediaTimeFromSeconds(2));
    composition.insertTimeRange(*audio, seconds(4, 2), source, mediaTimeFromSeconds(4));
    composition.insertEmptyTimeRange(*audio, seconds(6, 4));

    const CompositionTrack& track = *composition.track(*audio);
    ASSERT_EQ(track.segments.size(), 5u);
    EXPECT_TRUE(track.segments[0].isEmpty());
    EXPECT_EQ(track.segments[0].target, seconds(0, 2));
    EXPECT_EQ(track.segments[1].target, seconds(2, 1));
    EXPECT_EQ(track.segments[1].sourceStart, mediaTimeFromSeconds(2));
    EXPECT_TRUE(track.segments[2].isEmpty());
    EXPECT_EQ(track.segments[2].target, seconds(3, 1));
    EXPECT_TRUE(track.segments[4].isEmpty());
    EXPECT_EQ(track.timeRange(), seconds(0, 10));
    EXPECT_EQ(composition.duration(), mediaTimeFromSeconds(10));

    // Only the sourced segments sound, at the track's volume in the mix (1 without parameters).
    AudioMix mix { { { *audio, 0.25f, track.timeRange() } } };
    const auto placed = audioMixTracks(composition, mix);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[1].volume, 0.25f);
    EXPECT_DOUBLE_EQ(placed[1].timelineStart, 4.0);
    EXPECT_DOUBLE_EQ(placed[1].sourceStart, 4.0);
    EXPECT_DOUBLE_EQ(*placed[1].duration, 2.0);
    EXPECT_EQ(audioMixTracks(composition, {}).front().volume, 1.0f);
}

TEST(MediaCompositionTest, RefusesWhatItCannotPlay)
{
    MutableComposition composition(2);
    const auto video = composition.addMutableTrack(MediaType::video);
    const auto audio = composition.addMutableTrack(MediaType::audio);
    EXPECT_EQ(composition.addMutableTrack(MediaType::audio), std::nullopt); // full
    const SourceTrack sound { "tone.wav", MediaType::audio, seconds(0, 3) };
    const auto refuses = [&](auto insert) {
        try {
            insert();
        } catch (const MediaException& error) {
            return error.code() == MediaError::invalidState;
        }
        return false;
    };
    EXPECT_TRUE(refuses([&] { composition.insertTimeRange(*video, seconds(0, 1), sound, {}); })); // wrong type
    EXPECT_TRUE(refuses([&] { composition.insertTimeRange(*audio, seconds(2, 2), sound, {}); })); // past its end
    EXPECT_TRUE(refuses([&] { composition.insertTimeRange(*audio, seconds(0, 0), sound, {}); })); // empty
    EXPECT_TRUE(refuses([&] { composition.insertTimeRange(7, seconds(0, 1), sound, {}); })); // no such track
    composition.insertTimeRange(*audio, seconds(0, 2), sound, mediaTimeFromSeconds(1));
    EXPECT_TRUE(refuses([&] { composition.insertTimeRange(*audio, seconds(0, 1), sound, {}); })); // backwards
    EXPECT_TRUE(refuses([&] { composition.insertEmptyTimeRange(*audio, seconds(2, 1)); })); // overlaps
    EXPECT_EQ(composition.track(*audio)->segments.size(), 2u); // the refusals changed nothing
}

} // namespace
