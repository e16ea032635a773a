// Captions: the narrator's lines laid out in pages, shown while their clips play, and drawn
// over the video picture without upsetting the layers that stand still.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "audio/sndlayer.h"
#include "audio/sndlayer_record.h"
#include "audio/sound.h"
#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "minigame/game.h"
#include "program/startup.h"
#include "scene/ads.h"
#include "scene/captions.h"
#include "scene/endseq.h"
#include "scene/tickframe.h"
#include "tests/scene/scene_support.h"

namespace
{

constexpr int BANDBOTTOM = ymargin + height; // one past the band's last row
const Rgb WHITE{255, 255, 255};

using Pages = std::vector<std::vector<std::string>>;

// The lines of `text` as the band shows them, a page at a time.
Pages PagesOf(const char *text)
{
    Pages pages;
    CaptionLine lines[CAPTIONMAXLINES];
    const int count = CaptionWrap(text, lines);
    for (int i = 0; i < count; i++) {
        if (i % CAPTIONLINES == 0) pages.emplace_back();
        pages.back().push_back(std::string(text + lines[i].start, lines[i].length));
    }
    return pages;
}

std::vector<std::string> Words(const std::string &text)
{
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;)
        words.push_back(w);
    return words;
}

// Line `row` of a caption of `count` lines reads `line` on the screen, every pixel of every
// letter white where the band centres it.
bool LineShown(const std::string &line, int row, int count)
{
    const int y = BANDBOTTOM - CaptionBandHeight(count) + CAPTIONPADY + row * CAPTIONLINEHEIGHT;
    const int x = xmargin + width / 2 - text_length(font, line.c_str()) / 2;
    Picture glyphs = Own(create_bitmap(text_length(font, line.c_str()), text_height(font)));
    clear_to_color(glyphs.get(), makecol(0, 0, 0));
    textout_ex(glyphs.get(), font, line.c_str(), 0, 0, makecol(255, 255, 255), -1);
    for (int gy = 0; gy < glyphs->h; gy++)
        for (int gx = 0; gx < glyphs->w; gx++)
            if (getpixel(glyphs.get(), gx, gy) != makecol(0, 0, 0) &&
                !(PixelAt(screen, x + gx, y + gy) == WHITE))
                return false;
    return true;
}

// The screen shows the first page of `clip`'s caption.
bool CaptionOf(int clip)
{
    const Pages pages = PagesOf(captiontext[clip]);
    for (size_t i = 0; i < pages[0].size(); i++)
        if (!LineShown(pages[0][i], (int)i, (int)pages[0].size())) return false;
    return true;
}

// Any caption at all: nothing else these tests draw puts white into the band's room.
bool AnyCaption()
{
    for (int y = BANDBOTTOM - CAPTIONMAXHEIGHT; y < BANDBOTTOM; y++)
        for (int x = xmargin; x < xmargin + width; x++)
            if (PixelAt(screen, x, y) == WHITE) return true;
    return false;
}

int TicksOf(unsigned ms)
{
    return (int)((ms * updates_per_second + 999) / 1000);
}

// The desktop started as the game starts it, on the recording layer with clip lengths set
// first: `lengths` by file, every other clip `length`; `mute` as on a machine without sound.
void StartWithLengths(const std::map<std::string, unsigned> &lengths, unsigned length = 3000,
                      bool mute = false)
{
    StartHeadless();
    sndknobs.lengths = lengths;
    sndknobs.length = length;
    if (mute) sndknobs.initresults = {SND_ERR_OUTPUT_INIT};
    init_sound();
    ShowDesktop();
}

} // namespace

TEST(CaptionLayout, EvenLinesOfWholeWordsTwoToAPage)
{
    const std::string full(CAPTIONCOLUMNS, 'a');
    const std::string line = "one two three four five six seven eight nine ten eleven"; // 55
    const auto times = [&line](int n) {
        std::string text = line;
        for (int i = 1; i < n; i++)
            text += " " + line;
        return text;
    };
    struct Case {
        const char *name;
        std::string text;
        Pages pages;
    };
    const Case cases[] = {
        {"nothing to say", "   ", {}},
        {"short", "Hope springs eternal.", {{"Hope springs eternal."}}},
        {"spaces around and between", "  Oh dear.   Oh  dear. ", {{"Oh dear.   Oh  dear."}}},
        {"two lines come out even",
         line + " twelve",
         {{"one two three four five six seven", "eight nine ten eleven twelve"}}},
        {"a word as wide as the band keeps its line", full + " tail", {{full, "tail"}}},
        {"a word wider than the band is cut",
         std::string(CAPTIONCOLUMNS + 12, 'b'),
         {{std::string(CAPTIONCOLUMNS, 'b'), std::string(12, 'b')}}},
        {"five lines make three pages", times(5), {{line, line}, {line, line}, {line}}},
        {"past the most lines nothing is laid out",
         times(CAPTIONMAXLINES + 1),
         {{line, line}, {line, line}, {line, line}, {line, line}}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PagesOf(c.text.c_str()), c.pages) << c.name;
}

// The table is the narrator's own lines, and every page of every one of them fits the band:
// no more than two lines, none wider than the picture less its margins, no word lost.
TEST(CaptionLayout, EveryLineIsTheNarratorsAndFitsTheBand)
{
    StartAllegroOnly();
    std::ifstream lines(QZ_SOURCEDIR "/tools/narration/lines.txt");
    ASSERT_TRUE(lines.good());
    std::string row;
    for (int clip = 0; clip < NARRATIONCOUNT; clip++) {
        SCOPED_TRACE(clip);
        ASSERT_TRUE(std::getline(lines, row));
        EXPECT_EQ(captiontext[clip], row.substr(row.find('\t') + 1));

        const Pages pages = PagesOf(captiontext[clip]);
        ASSERT_FALSE(pages.empty());
        std::vector<std::string> shown;
        for (const std::vector<std::string> &page : pages) {
            EXPECT_LE(page.size(), (size_t)CAPTIONLINES);
            for (const std::string &l : page) {
                EXPECT_LE(text_length(font, l.c_str()), width - 2 * CAPTIONPADX) << l;
                for (const std::string &w : Words(l))
                    shown.push_back(w);
            }
        }
        EXPECT_EQ(shown, Words(captiontext[clip]));
    }
    EXPECT_FALSE(std::getline(lines, row)) << "more lines than clips";
}

namespace
{

struct Timing {
    const char *name;
    int clip;    // started after the first tick; clip 0 is started by start-up itself
    unsigned ms; // its length
    bool mute;   // no sound device: the clip cannot play
};

void PrintTo(const Timing &t, std::ostream *os)
{
    *os << t.name;
}

class CaptionTiming : public testing::TestWithParam<Timing>
{
};

} // namespace

// The caption shows in the frame after the clip starts, in every frame while it plays, and is
// gone in the frame after it ends.
TEST_P(CaptionTiming, FromTheFrameAfterTheStartToTheFrameAfterTheEnd)
{
    const Timing &t = GetParam();
    const std::string path = t.clip == 0 ? "sound/speech1.ogg" : "sound/die3.ogg";
    StartWithLengths({{path, t.ms}}, 3000, t.mute);
    SetCaptions(true);
    if (t.clip != 0) {
        TicksWithFrames(1);
        play_narration(t.clip);
    }
    const int ticks = TicksOf(t.ms);
    for (int frame = 0; frame < ticks; frame++) {
        TicksWithFrames(1);
        ASSERT_TRUE(frame == 0 ? CaptionOf(t.clip) : AnyCaption()) << "frame " << frame;
    }
    TicksWithFrames(1);
    EXPECT_FALSE(AnyCaption()) << "after " << ticks << " frames";
    EXPECT_EQ(SndPlayedPaths().empty(), t.mute);
}

INSTANTIATE_TEST_SUITE_P(Clips, CaptionTiming,
                         testing::Values(Timing{"start_up_clip", 0, 2000, false},
                                         Timing{"a_part_tick_counts_whole", 24, 1010, false},
                                         Timing{"no_sound_device", 24, 1500, true},
                                         Timing{"no_sound_device_start_up", 0, 700, true}),
                         [](const testing::TestParamInfo<Timing> &info) {
                             return std::string(info.param.name);
                         });

// A new clip cuts the old one off, its caption with it; the same clip started again starts
// its caption's time again.
TEST(Captions, ANewClipReplacesTheCaptionAndRestartsItsTime)
{
    StartWithLengths({{"sound/speech10.ogg", 10000}, {"sound/backin1.ogg", 1000}});
    SetCaptions(true);
    TicksWithFrames(1);
    play_narration(9);
    TicksWithFrames(10);
    ASSERT_TRUE(CaptionOf(9));

    play_narration(27);
    TicksWithFrames(1);
    EXPECT_TRUE(CaptionOf(27));
    EXPECT_FALSE(CaptionOf(9));
    TicksWithFrames(19);
    play_narration(27);
    TicksWithFrames(30);
    EXPECT_TRUE(CaptionOf(27)) << "50 ticks after its first start, 30 after its second";
    TicksWithFrames(1);
    EXPECT_FALSE(AnyCaption()) << "clip 10 is not shown again once its cutter ended";
}

// The closing line at 1:59 is still speaking at 2:10 when the end of the video stops all
// narration: its caption goes in the frame after that tick.
TEST(Captions, TheEndOfTheVideoTakesTheCaptionWithTheNarration)
{
    StartWithLengths({{"sound/speech17.ogg", 30000}});
    SetCaptions(true);
    RunToClock(2, 9);
    TicksWithFrames(1);
    ASSERT_TRUE(CaptionOf(16));
    while (!gameover) {
        DoLogic();
        if (!gameover) DrawEverything();
    }
    DrawEverything();
    EXPECT_FALSE(AnyCaption());
}

// C turns captions on as it goes down and holding it changes nothing; the next press turns
// them off, and the opening card under the band comes back as it was. The web page's button
// calls in between frames.
TEST(Captions, TheCKeyAndTheWebPageTurnThemOnAndOff)
{
    StartWithLengths({}, 4000);
    TicksWithFrames(1);
    Picture before = Own(create_bitmap(screenwidth, screenheight));
    blit(screen, before.get(), 0, 0, 0, 0, screenwidth, screenheight);
    EXPECT_FALSE(AnyCaption()) << "off at start";

    key[KEY_C] = true;
    TicksWithFrames(1);
    EXPECT_TRUE(captions);
    EXPECT_TRUE(CaptionOf(0));
    TicksWithFrames(5);
    EXPECT_TRUE(captions) << "held, not pressed again";
    key[KEY_C] = false;
    TicksWithFrames(1);
    key[KEY_C] = true;
    TicksWithFrames(1);
    key[KEY_C] = false;
    EXPECT_FALSE(captions);
    EXPECT_TRUE(SameRect(screen, before.get(), xmargin, ymargin, width, height));

    ToggleCaptions();
    DrawEverything();
    EXPECT_TRUE(CaptionOf(0));
    SetCaptions(false);
    DrawEverything();
    EXPECT_TRUE(SameRect(screen, before.get(), xmargin, ymargin, width, height));
}

// The band lies over the video picture and under the desktop's windows: an ad over the foot of
// the picture hides the part of the band it covers, and the rest still shows.
TEST(Captions, AWindowOverThePictureCoversTheBand)
{
    StartWithLengths({}, 4000);
    SetCaptions(true);
    windowvisible = true;
    adwindowtype = 0;
    windowx = 120;
    windowy = 400;
    TicksWithFrames(1);
    for (int y = BANDBOTTOM - CAPTIONMAXHEIGHT; y < BANDBOTTOM; y++)
        for (int x = windowx; x < windowx + windowwidth; x++)
            ASSERT_EQ(PixelAt(screen, x, y), PixelAt(adwindow1, x - windowx, y - windowy))
                << x << "," << y;
    EXPECT_LT(PixelAt(screen, xmargin + width - 4, BANDBOTTOM - 2).r, 5) << "the band beside it";
}

// Every page of all 32 lines drawn over the picture: the band changes nothing outside its own
// two-line room across the picture's foot, and its letters keep inside the margins.
TEST(Captions, EveryPageOfEveryLineStaysInItsBand)
{
    StartWithLengths({}, 2000);
    Picture shown = Own(create_bitmap(screenwidth, screenheight));
    const int top = BANDBOTTOM - CAPTIONMAXHEIGHT;
    for (int clip = 0; clip < NARRATIONCOUNT; clip++) {
        play_narration(clip);
        for (int tick = 0; tick < TicksOf(2000); tick++) {
            DoLogic();
            SetCaptions(true);
            DrawEverything();
            blit(buffer, shown.get(), 0, 0, 0, 0, screenwidth, screenheight);
            SetCaptions(false);
            DrawEverything();
            int changed = 0;
            for (int y = 0; y < screenheight; y++) {
                if (!memcmp(shown->line[y], buffer->line[y], screenwidth * 4)) continue;
                for (int x = 0; x < screenwidth; x++) {
                    if (getpixel(shown.get(), x, y) == getpixel(buffer, x, y)) continue;
                    changed++;
                    ASSERT_TRUE(y >= top && y < BANDBOTTOM && x >= xmargin && x < xmargin + width)
                        << "clip " << clip << " tick " << tick << " at " << x << "," << y;
                    if (PixelAt(shown.get(), x, y) == WHITE) {
                        ASSERT_TRUE(x >= xmargin + CAPTIONPADX && x < xmargin + width - CAPTIONPADX)
                            << "clip " << clip << " tick " << tick << " at " << x << "," << y;
                    }
                }
            }
            ASSERT_GT(changed, 0) << "clip " << clip << " tick " << tick;
        }
    }
}

namespace
{

// A played run with captions on, C pressed now and then, and clips of several lengths, one
// of them paged; a checksum of the buffer after each frame, as in the still-layer test.
std::vector<uint64_t> CaptionedRunSums(int ticksperframe, bool paintall)
{
    std::vector<uint64_t> sums;
    for (int tick = 0; !RunIsOver() && tick < 5000; tick++) {
        key[KEY_SPACE] = gamestate != gs_playing && tick % 40 == 0;
        key[KEY_UP] = tick / 25 % 3 == 0;
        key[KEY_DOWN] = tick / 25 % 3 == 1;
        key[KEY_C] = tick % 700 < 3 && tick > 0;
        DoLogic();
        if (tick % ticksperframe) continue;
        if (paintall) MarkAllDirty();
        DrawEverything();
        sums.push_back(BackBufferChecksum());
    }
    return sums;
}

class CaptionedRun : public testing::TestWithParam<int>
{
};

} // namespace

// The band is translucent, so painted twice over one picture it would darken it twice: every
// frame must come out as when every layer paints whole.
TEST_P(CaptionedRun, EveryFrameAsIfEveryLayerPainted)
{
    StartWithLengths({{"sound/speech1.ogg", 9000}, {"sound/speech19.ogg", 16000}}, 2500);
    SetCaptions(true);
    srand(777);
    std::vector<uint64_t> expected;
    const std::vector<uint64_t> sums = RunInTwoProcesses(
        [this](bool everypaint) { return CaptionedRunSums(GetParam(), everypaint); }, &expected);
    EXPECT_TRUE(SameBitmap(screen, buffer));
    ASSERT_FALSE(expected.empty()) << "the run where every layer paints failed";
    ASSERT_EQ(sums.size(), expected.size());
    for (size_t i = 0; i < sums.size(); i++)
        ASSERT_EQ(sums[i], expected[i]) << "frame " << i;
}

INSTANTIATE_TEST_SUITE_P(Runs, CaptionedRun, testing::Values(1, 2),
                         [](const testing::TestParamInfo<int> &info) {
                             return "every_" + std::to_string(info.param);
                         });
