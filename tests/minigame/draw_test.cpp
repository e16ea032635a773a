// The mini-game's pictures, read back pixel by pixel: the cards, the play picture, the spin,
// the crash texts, the clipping at the picture's edges and the copy to the screen.
#include <gtest/gtest.h>

#include <allegro.h>
#include <memory>
#include <vector>

#include "base/assets.h"
#include "base/backbuf.h"
#include "base/layout.h"
#include "minigame/draw.h"
#include "minigame/game.h"
#include "scene/endseq.h"
#include "tests/support/headless.h"

namespace
{

const Rgb WHITE{255, 255, 255};
const Rgb RED{255, 0, 0};
const Rgb GRAY{100, 100, 100};
// Allegro's transparent colour for masked drawing in true-colour modes: craft pixels of this
// colour must show the gray play background behind them.
const Rgb MASK{255, 0, 255};

// Lets each Bitmap free its Allegro bitmap through destroy_bitmap when a test returns, an early
// return from a failed ASSERT included.
struct BitmapDeleter {
    void operator()(BITMAP *b) const { destroy_bitmap(b); }
};
using Bitmap = std::unique_ptr<BITMAP, BitmapDeleter>;

// A bitmap the size of the video picture, filled with one colour.
Bitmap Canvas(Rgb fill)
{
    Bitmap b(create_bitmap(width, height));
    clear_to_color(b.get(), makecol(fill.r, fill.g, fill.b));
    return b;
}

// The video area of the back buffer equals `expected`, pixel for pixel.
bool VideoAreaIs(BITMAP *expected)
{
    // Compares the width-by-height rectangle at (xmargin, ymargin) of the back buffer with the
    // expected bitmap from its origin, so expectations are drawn in picture coordinates.
    return SameArea(buffer, xmargin, ymargin, expected, 0, 0, width, height);
}

void Text(BITMAP *bmp, int x, int y, Rgb c, const char *text)
{
    // A background of -1 leaves the pixels between the glyphs untouched, and passing the text
    // through "%s" keeps a percent sign in it from being read as a format.
    textprintf_ex(bmp, font, x, y, makecol(c.r, c.g, c.b), -1, "%s", text);
}

// A text at its screen position.
struct Placed {
    // Screen coordinates: callers subtract xmargin and ymargin before drawing the text on a
    // picture-sized canvas.
    const char *text;
    int x, y;
};

// True when a screen rectangle of the back buffer holds any pixel of one colour.
bool AnyOf(Rgb colour, int x, int y, int w, int h)
{
    // The rectangle is in screen coordinates; callers size it to their text in Allegro's 8-pixel
    // default font, e.g. 160 by 8 for the 20 characters of the title prompt.
    for (int j = y; j < y + h; j++)
        for (int i = x; i < x + w; i++)
            if (PixelAt(buffer, i, j) == colour) return true;
    return false;
}

class Drawing : public ::testing::Test
{
  protected:
    void SetUp() override { StartHeadless(); }
    // Releases Space, which tests hold through the global key array; otherwise it would stay held
    // into the next test.
    void TearDown() override { key[KEY_SPACE] = 0; }
};

} // namespace

TEST_F(Drawing, CardsFillTheVideoAreaAndPlaceTheirTexts)
{
    struct Case {
        GameState state;
        int timer;
        Rgb fill;
        std::vector<Placed> texts;
    };
    // The opening card shows only its text at ticks 10 and 160 alike; the title card adds the
    // prompt at tick 151 but not at 150.
    const Case cases[] = {
        {gs_opening, 10, {5, 5, 5}, {{"quorvanta presents", 290, 431}}},
        {gs_opening, 160, {5, 5, 5}, {{"quorvanta presents", 290, 431}}},
        {gs_title, 150, {255, 5, 5}, {{"QUIBBERZAP", 290, 431}}},
        {gs_title,
         151,
         {255, 5, 5},
         {{"QUIBBERZAP", 290, 431}, {"press space to start", 290, 521}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "state " << c.state << ", timer " << c.timer);
        gamestate = c.state;
        openingtimer = c.timer;
        DrawGame();
        Bitmap want = Canvas(c.fill);
        for (const Placed &t : c.texts)
            Text(want.get(), t.x - xmargin, t.y - ymargin, WHITE, t.text);
        EXPECT_TRUE(VideoAreaIs(want.get()));
        // The pixels just past the top-left and bottom-right corners must still match bg, so the
        // card fills the video area and stops there.
        EXPECT_EQ(PixelAt(buffer, xmargin - 1, ymargin - 1), PixelAt(bg, xmargin - 1, ymargin - 1));
        EXPECT_EQ(PixelAt(buffer, xmargin + width, ymargin + height),
                  PixelAt(bg, xmargin + width, ymargin + height));
    }
}

TEST_F(Drawing, TitlePromptBlinksEvery15Ticks)
{
    gamestate = gs_title;
    // Each value sits at a switch: lit from 151 to 164, dark from 165 to 179, lit from 180 to 194,
    // dark from 195 to 209, lit again at 210.
    const int shown[] = {151, 164, 180, 194, 210};
    const int hidden[] = {150, 165, 179, 195, 209};
    for (int t : shown) {
        openingtimer = t;
        DrawGame();
        EXPECT_TRUE(AnyOf(WHITE, 290, 521, 160, 8)) << "tick " << t;
    }
    for (int t : hidden) {
        openingtimer = t;
        DrawGame();
        EXPECT_FALSE(AnyOf(WHITE, 290, 521, 160, 8)) << "tick " << t;
    }
}

TEST_F(Drawing, CraftIsMaskedOverTheGrayAndClippedAtTheEdges)
{
    struct Spot {
        int x, y;
    };
    gamestate = gs_playing;
    // The start spot, the bottom-right limit of steering, and the top limit, where the craft's top
    // four rows lie above the picture.
    for (Spot s : {Spot{0, 171}, Spot{450, 341}, Spot{200, -4}}) {
        SCOPED_TRACE(testing::Message() << "craft at " << s.x << ", " << s.y);
        playerx = s.x;
        playery = s.y;
        DrawGame();
        for (int j = 0; j < playerheight; j++)
            for (int i = 0; i < playerwidth; i++) {
                const int x = s.x + i, y = s.y + j;
                // Rows above the picture have no on-screen pixel to compare; the check after the
                // loop shows nothing was drawn into the margin either.
                if (y < 0) continue;
                const Rgb own = PixelAt(playerbmp, i, j);
                ASSERT_EQ(PixelAt(buffer, xmargin + x, ymargin + y), own == MASK ? GRAY : own)
                    << "craft pixel " << i << ", " << j;
            }
        EXPECT_EQ(PixelAt(buffer, xmargin + s.x, ymargin - 1),
                  PixelAt(bg, xmargin + s.x, ymargin - 1))
            << "nothing is drawn above the picture";
        EXPECT_EQ(PixelAt(buffer, xmargin + 240, ymargin + 100), GRAY);
    }
}

TEST_F(Drawing, ObstaclesAreClippedAtThePicturesEdges)
{
    gamestate = gs_playing;
    // Keeps the craft below every obstacle so it covers none of the checked pixels.
    playery = 300;
    // Only the first five columns of the obstacle at 475 reach the right edge, only column 15 of
    // the one at -15 reaches the left edge, the one at 480 lies wholly outside, and the one at 200
    // is whole.
    const int spots[][2] = {{475, 20}, {-15, 60}, {480, 100}, {200, 140}};
    for (const auto &s : spots) {
        enemypos[enemycount][0] = s[0];
        enemypos[enemycount][1] = s[1];
        enemycount++;
    }
    DrawGame();
    for (int j = 0; j < drodheight; j++) {
        for (int i = 0; i < 5; i++)
            EXPECT_EQ(PixelAt(buffer, xmargin + 475 + i, ymargin + 20 + j), PixelAt(drodbmp, i, j));
        EXPECT_EQ(PixelAt(buffer, xmargin + width, ymargin + 20 + j),
                  PixelAt(bg, xmargin + width, ymargin + 20 + j));
        EXPECT_EQ(PixelAt(buffer, xmargin, ymargin + 60 + j), PixelAt(drodbmp, 15, j));
        EXPECT_EQ(PixelAt(buffer, xmargin - 1, ymargin + 60 + j),
                  PixelAt(bg, xmargin - 1, ymargin + 60 + j));
        for (int i = 0; i < drodwidth; i++)
            ASSERT_EQ(PixelAt(buffer, xmargin + 200 + i, ymargin + 140 + j),
                      PixelAt(drodbmp, i, j));
    }
    EXPECT_EQ(PixelAt(buffer, xmargin + 479, ymargin + 100), GRAY) << "waiting at 480: unseen";
}

TEST_F(Drawing, CrashedCraftSpinsBySquareRootOfTheTicks)
{
    gamestate = gs_playing;
    playerx = 200;
    playery = 150;
    danger = true; // in the crash tick itself
    dangertimer = 0;
    DrawGame();
    Bitmap unturned = Canvas(GRAY);
    masked_blit(playerbmp, unturned.get(), 0, 0, 200, 150, playerwidth, playerheight);
    EXPECT_TRUE(VideoAreaIs(unturned.get()));

    struct Case {
        int ticks, angle;
    };
    // The angle is the square root of 1000 times the ticks, in Allegro's 256-to-a-circle units:
    // 1000 gives 31 with the fraction dropped, 10000 gives 100.
    for (Case c : {Case{1, 31}, Case{10, 100}}) {
        SCOPED_TRACE(c.ticks);
        // GameLogic advances dangertimer while crashed, so the loop stops at exactly the wanted
        // tick.
        while (dangertimer < c.ticks)
            GameLogic();
        DrawGame();
        Bitmap turned = Canvas(GRAY);
        rotate_sprite(turned.get(), playerbmp, 200, 150, itofix(c.angle));
        EXPECT_TRUE(VideoAreaIs(turned.get()));
        // Proves the spin changed the picture, so a draw that ignored the angle cannot pass.
        EXPECT_FALSE(VideoAreaIs(unturned.get()));
    }
}

TEST_F(Drawing, CrashTextsBlinkAndWait)
{
    struct Case {
        int timer;
        bool gameover, restart;
    };
    // GAME OVER appears after tick 120 and blinks in tens, lit at 121 to 129, 140 and 160, dark at
    // 130, 150 and 170; the restart prompt appears at 151 and stays.
    const Case cases[] = {
        {120, false, false}, {121, true, false}, {129, true, false},
        {130, false, false}, {140, true, false}, {150, false, false},
        {151, false, true},  {160, true, true},  {170, false, true},
    };
    gamestate = gs_playing;
    danger = true;
    playerx = 0;
    playery = 300; // well away from the texts
    for (const Case &c : cases) {
        SCOPED_TRACE(c.timer);
        dangertimer = c.timer;
        DrawGame();
        // Each rectangle is its text's width in 8-pixel characters: 72 for the 9 of GAME OVER, 176
        // for the 22 of the restart prompt.
        EXPECT_EQ(AnyOf(RED, 290, 416, 72, 8), c.gameover);
        EXPECT_EQ(AnyOf(RED, 290, 446, 176, 8), c.restart);
    }

    // Both texts sit 180 px in from the picture's left edge, drawn on the canvas.
    dangertimer = 160;
    DrawGame();
    Bitmap want = Canvas(GRAY);
    const int angle = 400; // the square root of 1000 x 160
    rotate_sprite(want.get(), playerbmp, 0, 300, itofix(angle));
    Text(want.get(), 180, 165, RED, "GAME OVER");
    Text(want.get(), 180, 195, RED, "press space to restart");
    EXPECT_TRUE(VideoAreaIs(want.get()));
}

TEST_F(Drawing, PictureFreezesOnceTheVideoEnded)
{
    gamestate = gs_playing;
    danger = true;
    dangertimer = 125;
    enemypos[0][0] = 300;
    enemypos[0][1] = 40;
    enemycount = 1;
    DrawGame();
    Bitmap before = Canvas(GRAY);
    // Keeps the crashed picture at tick 125, obstacle included, to compare against once the video
    // has ended.
    blit(buffer, before.get(), xmargin, ymargin, 0, 0, width, height);

    gameover = true;
    key[KEY_SPACE] = 1;
    // Forty ticks with Space held would carry dangertimer past 150 and restart; with gameover set
    // nothing may move.
    for (int i = 0; i < 40; i++) {
        GameLogic();
        DrawGame();
    }
    EXPECT_EQ(dangertimer, 125);
    EXPECT_TRUE(VideoAreaIs(before.get()));
}

TEST_F(Drawing, EachLookOfTheVideoAreaReachesTheScreen)
{
    Bitmap screenshot(create_bitmap(screenwidth, screenheight));
    for (GameState s : {gs_opening, gs_title, gs_playing}) {
        SCOPED_TRACE(s);
        PresentFrame(screenshot.get()); // forget whatever was marked before
        clear_to_color(screenshot.get(), makecol(0, 0, 0));
        gamestate = s;
        DrawGame();
        PresentFrame(screenshot.get());
        EXPECT_TRUE(SameRect(buffer, screenshot.get(), xmargin, ymargin, width, height));
        // The pixels left of and below the video area stay black: the copy to the screen covers
        // only that rectangle.
        EXPECT_EQ(PixelAt(screenshot.get(), xmargin - 1, ymargin), (Rgb{0, 0, 0}));
        EXPECT_EQ(PixelAt(screenshot.get(), xmargin, ymargin + height), (Rgb{0, 0, 0}));
    }
}
