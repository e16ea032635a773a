// The Windows game from its zip under Wine: start-up, playing, quitting and a failed start.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/headless.h"
#include "tests/windows/wine_support.h"

namespace
{

class Wine : public ::testing::Test
{
  protected:
    void SetUp() override { StartAllegroOnly(); }
};

} // namespace

// A shortcut may start the game in any folder: it finds its files beside itself.
TEST_F(Wine, StartedElsewhereShowsTheDesktopAndTheOpeningCardAndQuitsOnEsc)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WineFolder run;
    ASSERT_TRUE(run.ok());
    Picture bg = Own(load_bitmap((run.folder() + "/bmp/bgimg2.bmp").c_str(), nullptr));
    Picture adbutton = Own(load_bitmap((run.folder() + "/bmp/ad.bmp").c_str(), nullptr));
    ASSERT_TRUE(bg && adbutton);
    Game *game = run.Start(x.name(), run.home());
    ASSERT_TRUE(run.Focus(x.name(), 30)) << "no game window to focus\n" << game->Output();

    // Wine may show the first frame a moment after the full-screen mode opens, so the picture
    // is waited for as a whole. An ad may open during the card's five seconds, at a place of
    // its own, over the card's text or the desktop; it stays until the cursor closes it.
    bool text = false, desktop = false, ad = false;
    Picture shown = Own(WaitForPicture(x.name(), 30, [&](BITMAP *shot) {
        if (!OpeningCard(shot)) return TitleCard(shot);
        text = text || TextShown(shot, 290, 431, "quorvanta presents", {255, 255, 255});
        desktop = desktop || DesktopShown(shot, bg.get());
        ad = ad || SameArea(shot, 679, 742, adbutton.get(), 0, 0, 160, 22);
        return text && desktop;
    }));
    ASSERT_TRUE(shown) << "no opening card\n" << game->Output();
    EXPECT_TRUE(text || ad) << "no text on the opening card";
    EXPECT_TRUE(desktop || ad) << "no desktop around the opening card";

    // Wine takes about two seconds to end a DirectDraw program, more on a busy machine; ten
    // is a hang on the way out.
    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game->WaitExit(10), 0) << game->Output();
}

TEST_F(Wine, SpaceStartsPlayACrashShowsGameOverAndEscEnds)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WineFolder run;
    ASSERT_TRUE(run.ok());
    Game *game = run.Start(x.name());
    ASSERT_TRUE(run.Focus(x.name(), 30)) << "no game window to focus\n" << game->Output();

    BITMAP *title = WaitForPicture(x.name(), 45, TitleCard);
    ASSERT_NE(title, nullptr) << "no title card\n" << game->Output();
    destroy_bitmap(title);

    // Up held from before the start takes the craft into the first column's top obstacle.
    Xdo(x.name(), "keydown Up keydown space");
    BITMAP *play = WaitForPicture(x.name(), 15, Playing);
    Xdo(x.name(), "keyup space");
    ASSERT_NE(play, nullptr) << "Space did not start the game";
    destroy_bitmap(play);

    BITMAP *over = WaitForPicture(x.name(), 30, GameOver);
    Xdo(x.name(), "keyup Up");
    ASSERT_NE(over, nullptr) << "no GAME OVER after the crash";
    destroy_bitmap(over);

    Xdo(x.name(), "key Escape");
    EXPECT_EQ(game->WaitExit(10), 0) << game->Output();
}

// The message box must name the file; closing it ends the game with a failure.
TEST_F(Wine, AMissingImageIsNamedInAMessageBoxAndFails)
{
    VirtualDisplay x;
    ASSERT_TRUE(x.ok());
    WineFolder run;
    ASSERT_TRUE(run.ok());
    std::remove((run.folder() + "/bmp/imwnd.bmp").c_str());
    Game *game = run.Start(x.name());
    // The picture's window opens before the images are loaded and closes again for the box,
    // which may show before the window is seen.
    const std::string boxtitle = "^QUIBBERZAP cannot start$";
    run.Focus(x.name(), 30, boxtitle);

    const std::string box = FindWindow(x.name(), boxtitle, 30);
    ASSERT_FALSE(box.empty()) << "no message box\n" << game->Output();
    EXPECT_TRUE(game->Running()) << "the box did not wait for the player";
    EXPECT_NE(game->Output().find("bmp/imwnd.bmp"), std::string::npos) << game->Output();

    // With no window manager the keys go to the window under the pointer; Return presses the
    // box's default button, OK.
    Xdo(x.name(), "mousemove --window " + box + " 10 10 key Return");
    const int code = game->WaitExit(15);
    EXPECT_NE(code, 0);
    EXPECT_GT(code, -1000) << "still open after OK: the box did not close";
}
