// Captions in the real program: C during the first clip shows the band at the foot of the video
// picture, C again hides it; with sound, and on a machine that has none.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "base/layout.h"
#include "scene/captions.h"
#include "tests/e2e/e2e_support.h"
#include "tests/support/files.h"
#include "tests/support/headless.h"

namespace
{

// The band's room, corners included.
constexpr int bandx0 = xmargin, bandx1 = xmargin + width - 1;
constexpr int bandy0 = ymargin + height - CAPTIONMAXHEIGHT, bandy1 = ymargin + height - 1;

// The player bar's clock text, which turns every video second.
constexpr int CLOCKX = timetextx, CLOCKY = timetexty, CLOCKWIDTH = 9 * 8, CLOCKHEIGHT = 8;

// The cards' fills, and the same under the band, which keeps 3/8 of the light (96/256 of each
// channel, rounded down).
constexpr Rgb CARDS[] = {{5, 5, 5}, {255, 5, 5}};
constexpr Rgb BANDED[] = {{1, 1, 1}, {95, 1, 1}};

int InBand(BITMAP *shot, const Rgb (&colours)[2])
{
    int n = 0;
    for (const Rgb &c : colours)
        n += CountColour(shot, bandx0, bandy0, bandx1, bandy1, c);
    return n;
}

// A pop-up ad may open over part of the band's room at any video second, white letters and
// all, so the band is told by the card darkened under it, never by the room as a whole: an ad is
// narrower than the picture, and none of it is a darkened card.
bool BandShown(BITMAP *shot)
{
    return InBand(shot, BANDED) > 0;
}

// The card's own fill again, right down to the foot of the picture, wherever no ad lies over it.
bool CardWhole(BITMAP *shot)
{
    return !BandShown(shot) && InBand(shot, CARDS) > 0;
}

struct SoundCase {
    const char *name;
    const char *driver; // OpenAL Soft's output: a WAV file, or one that does not exist
};

void PrintTo(const SoundCase &c, std::ostream *os)
{
    *os << c.name;
}

class CaptionsKey : public testing::TestWithParam<SoundCase>
{
  protected:
    void SetUp() override { StartAllegroOnly(); }
};

} // namespace

// The first clip speaks for 7.6 s over the opening card, which shows for 5 s. Keys are held
// until the picture answers, since the game reads them once a tick.
TEST_P(CaptionsKey, CShowsTheBandDuringTheFirstClipAndCAgainHidesIt)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    ScratchRunDir run;
    const std::string wav = run.path() + "/out.wav";
    const std::string conf = SoundConfig(run.path(), GetParam().driver, wav);
    Game game(run.path(), {"DISPLAY=" + x.name(), "ALSOFT_CONF=" + conf, "ALSOFT_DRIVERS="});

    BITMAP *opening = WaitForPicture(x.name(), 20, OpeningCard);
    ASSERT_NE(opening, nullptr) << "no opening card\n" << game.Output();
    EXPECT_FALSE(BandShown(opening)) << "captions are off at start";
    destroy_bitmap(opening);

    Xdo(x.name(), "keydown c");
    BITMAP *shown = WaitForPicture(x.name(), 3, BandShown);
    Xdo(x.name(), "keyup c");
    ASSERT_NE(shown, nullptr) << "no caption after C\n" << game.Output();
    destroy_bitmap(shown);

    // A press is told from the last tick's state, so the next one waits for a tick that saw
    // C up: the clock turning a second after the release, the caption still there.
    BITMAP *released = Screenshot(x.name());
    ASSERT_NE(released, nullptr);
    const auto later = [released](BITMAP *shot) {
        return BandShown(shot) &&
               !SameArea(shot, CLOCKX, CLOCKY, released, CLOCKX, CLOCKY, CLOCKWIDTH, CLOCKHEIGHT);
    };
    BITMAP *ticked = WaitForPicture(x.name(), 3, later);
    destroy_bitmap(released);
    ASSERT_NE(ticked, nullptr) << "the clock stood still, or the caption went by itself";
    destroy_bitmap(ticked);

    Xdo(x.name(), "keydown c");
    BITMAP *hidden = WaitForPicture(x.name(), 3, CardWhole);
    Xdo(x.name(), "keyup c");
    ASSERT_NE(hidden, nullptr) << "the band stayed after C again";
    EXPECT_FALSE(BandShown(hidden));
    destroy_bitmap(hidden);

    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game.WaitExit(10), 0) << game.Output();
}

INSTANTIATE_TEST_SUITE_P(Sound, CaptionsKey,
                         testing::Values(SoundCase{"with_sound", "wave"},
                                         SoundCase{"without_a_sound_device", "nosuchdevice"}),
                         [](const testing::TestParamInfo<SoundCase> &info) {
                             return std::string(info.param.name);
                         });
