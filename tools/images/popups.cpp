// The windows that pop up over the desktop: two loud ads and the chat with Yarv.
#include "base/layout.h"
#include "scene/chat.h"
#include "tools/images/icons.h"
#include "tools/images/images.h"
#include "tools/images/paint.h"

#include <initializer_list>

// Every window keeps its close box where the mouse aims: the close box is the last caption
// button of a title bar that spans the window inside its four-pixel border.
static_assert(CloseBoxX(4, windowwidth - 8) <= windowcloseoffsetx &&
                  windowcloseoffsetx < CloseBoxX(4, windowwidth - 8) + CAPTIONW,
              "the mouse hits the ad's close box");
// The title bar's caption buttons start 6 pixels down, so the close box's rows run from 6 up to
// but not including 6 + CAPTIONH.
static_assert(6 <= windowcloseoffsety && windowcloseoffsety < 6 + CAPTIONH,
              "the mouse hits the ad's close box");
// The same check for the chat window, whose title bar likewise spans the window inside a
// four-pixel border.
static_assert(CloseBoxX(4, imwinwidth - 8) <= imcloseoffsetx &&
                  imcloseoffsetx < CloseBoxX(4, imwinwidth - 8) + CAPTIONW,
              "the mouse hits the chat's close box");
static_assert(6 <= imcloseoffsety && imcloseoffsety < 6 + CAPTIONH,
              "the mouse hits the chat's close box");

// The area under an ad's title bar
constexpr int ADX = 4;
constexpr int ADY = 23;
// Four pixels of border come off each side, so the ad's width is the window's less 8; ADH likewise
// drops the 4-pixel bottom border below the title bar.
constexpr int ADW = windowwidth - 8;
constexpr int ADH = windowheight - 4 - ADY;
constexpr char ADTITLE[] = "Special Offer!!! - Voyant";

// Loud colours of the ads
constexpr Tint HOTRED{232, 16, 40};
constexpr Tint HOTYELLOW{255, 230, 0};
constexpr Tint HOTBLUE{24, 40, 210};
constexpr Tint HOTPURPLE{120, 0, 170};
constexpr Tint HOTGREEN{20, 200, 40};
constexpr Tint HOTORANGE{255, 120, 0};

// The chat window's fields, around where the game writes: four history lines 12 apart from
// (imdisplayx, imdisplayy), and the typed line at (imentryx, imentryy)
constexpr int HISTORYY = 94; // the history field, down to 321
constexpr int HISTORYH = 228;
constexpr int ENTRYY = 349; // the entry field, down to 393
constexpr int ENTRYH = 45;
constexpr int ENTRYW = 309;
constexpr int CHATTEXT = 44; // characters a history line may hold
constexpr int SCROLLX = 377; // the history's scroll bar
// The fourth history line starts 36 below imdisplayy; allowing a full 48 gives that line room for
// its own height inside the field.
static_assert(HISTORYY + 2 < imdisplayy && imdisplayy + 4 * 12 < HISTORYY + HISTORYH,
              "history lines fit");
static_assert(imdisplayx + CHATTEXT * CHARW < SCROLLX, "history lines clear the scroll bar");
static_assert(ENTRYY + 2 < imentryy && imentryy + 8 < ENTRYY + ENTRYH, "the typed line fits");
// The entry field starts at x = 10 and is ENTRYW wide, so its inner right edge sits 2 pixels in
// from 10 + ENTRYW; 32 characters is the longest line this allows for.
static_assert(imentryx + 32 * CHARW < 10 + ENTRYW - 2, "the longest typed line fits");

// Text centred on column cx of the ad, magnified.
static void AdText(BITMAP *bmp, int cx, int y, int scale, Tint t, Tint shadow, const char *s)
{
    // Centring subtracts half the measured width: a 100-pixel string centred on column 200 starts
    // at 150.
    BigText(bmp, cx - TextWidth(s, scale) / 2, y, scale, t, shadow, s);
}

// A thick-bordered push button with centred magnified text.
static void LoudButton(BITMAP *bmp, int x, int y, int w, int h, Tint fill, const char *label)
{
    // A black box first, then a gradient and bevel 2 pixels inside it, so a 2-pixel black frame is
    // left around the button.
    Box(bmp, x, y, w, h, BLACK);
    VGradient(bmp, x + 2, y + 2, w - 4, h - 4, Mix(fill, WHITE, 1, 2), fill);
    Edge(bmp, x + 2, y + 2, w - 4, h - 4, WHITE, Mix(fill, BLACK, 1, 2));
    // The label is placed (h - 16) / 2 below the top: for h = 34 that is 9 pixels down.
    AdText(bmp, x + w / 2, y + (h - 16) / 2, 2, WHITE, BLACK, label);
}

static void Star(BITMAP *bmp, int cx, int cy, int r, Tint t)
{
    const int c = Colour(t);
    // The first triangle is the upright point with two legs; for r = 16 its apex is at cy - 16 and
    // its base at cy + 12 spans cx - 9 to cx + 9.
    triangle(bmp, cx, cy - r, cx - r * 6 / 10, cy + r * 8 / 10, cx + r * 6 / 10, cy + r * 8 / 10,
             c);
    // The second triangle is the crossbar pointing down; for r = 16 it spans cx - 16 to cx + 16 at
    // cy - 4, with its tip at cy + 6.
    triangle(bmp, cx - r, cy - r * 3 / 10, cx + r, cy - r * 3 / 10, cx, cy + r * 4 / 10, c);
}

// ---------------------------------------------------------------------------------------
// The prize draw

// Rays of two colours around (cx, cy), filling the ad's area.
static void Starburst(BITMAP *bmp, int cx, int cy)
{
    constexpr int rays = 24;
    // The rays reach 600 pixels, far past the ad's edges, so drawing is clipped to the ad's area
    // and the frame is left alone.
    set_clip_rect(bmp, ADX, ADY, ADX + ADW - 1, ADY + ADH - 1);
    for (int i = 0; i < rays; i++) {
        // In Allegro's fixed-point trigonometry 256 is a full turn. Each ray ends at the angle
        // where the next one begins (ray 0 covers 0 to 10, ray 1 covers 10 to 21), so the integer
        // rounding leaves no gaps.
        const fixed a0 = itofix(256 * i / rays), a1 = itofix(256 * (i + 1) / rays);
        const int r = 600;
        triangle(bmp, cx, cy, cx + fixtoi(fixmul(fixcos(a0), itofix(r))),
                 cy + fixtoi(fixmul(fixsin(a0), itofix(r))),
                 cx + fixtoi(fixmul(fixcos(a1), itofix(r))),
                 cy + fixtoi(fixmul(fixsin(a1), itofix(r))), Colour(i % 2 ? HOTRED : HOTYELLOW));
    }
    // The clip is reset to the whole bitmap so later drawing on the ad isn't cut to the ad's area.
    set_clip_rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1);
}

// The prize: a ZoomBox 64 handheld, centred on (cx, cy).
static void Handheld(BITMAP *bmp, int cx, int cy)
{
    // The body is 80 by 52, so subtracting half of each centres it on (cx, cy).
    const int x = cx - 40, y = cy - 26;
    Box(bmp, x, y, 80, 52, BLACK);
    Box(bmp, x + 2, y + 2, 76, 48, {150, 60, 210});
    Box(bmp, x + 22, y + 7, 36, 26, BLACK);
    Box(bmp, x + 24, y + 9, 32, 22, {150, 210, 60});
    Box(bmp, x + 30, y + 18, 6, 6, {40, 80, 20});
    Box(bmp, x + 42, y + 13, 6, 6, {40, 80, 20});
    // Two crossing black bars, 12 by 4 and 4 by 12, both centred near (x + 13, y + 19).
    Box(bmp, x + 7, y + 17, 12, 4, BLACK);
    Box(bmp, x + 11, y + 13, 4, 12, BLACK);
    circlefill(bmp, x + 66, y + 15, 4, Colour(HOTRED));
    circlefill(bmp, x + 70, y + 25, 4, Colour(HOTYELLOW));
    Text(bmp, x + 24, y + 38, WHITE, "ZB64");
}

void PaintPrizeAd(BITMAP *bmp)
{
    // The frame is drawn first and the starburst over the inside, so every later element covers
    // the rays.
    WindowFrame(bmp, ADTITLE, IconAlert, true);
    Starburst(bmp, 110, 170);
    const int cx = ADX + ADW / 2;

    Box(bmp, ADX, ADY + 4, ADW, 34, HOTBLUE);
    Edge(bmp, ADX, ADY + 4, ADW, 34, HOTYELLOW, HOTYELLOW);
    AdText(bmp, cx, ADY + 13, 2, HOTYELLOW, BLACK, "CONGRATULATIONS!");
    Box(bmp, ADX, ADY + 40, ADW, 16, BLACK);
    AdText(bmp, cx, ADY + 44, 1, WHITE, WHITE, "You are our 1,000,000th visitor!!!");

    // The prize in a white disc at left
    circlefill(bmp, 100, 160, 62, Colour(BLACK));
    circlefill(bmp, 100, 160, 59, Colour(WHITE));
    // The handheld sits 4 pixels above the disc's centre, leaving room for its label at y = 194.
    Handheld(bmp, 100, 156);
    AdText(bmp, 100, 194, 1, HOTPURPLE, HOTPURPLE, "ZOOMBOX 64");

    // The offer at right
    Box(bmp, 178, 88, 212, 110, BLACK);
    Box(bmp, 180, 90, 208, 106, HOTPURPLE);
    // 284 is the middle of the purple panel: 180 + 208 / 2.
    AdText(bmp, 284, 98, 2, WHITE, BLACK, "WIN A FREE");
    AdText(bmp, 284, 120, 2, HOTYELLOW, BLACK, "ZOOMBOX 64!");
    AdText(bmp, 284, 146, 1, WHITE, WHITE, "Just click below to");
    AdText(bmp, 284, 158, 1, WHITE, WHITE, "claim your prize!!!");
    AdText(bmp, 284, 176, 1, {120, 255, 120}, {120, 255, 120}, "$299 VALUE - FREE!");

    LoudButton(bmp, 80, 226, 242, 34, HOTGREEN, "CLAIM IT NOW!");
    // Each pair draws a big yellow star with a smaller red one over it, level with the button's
    // middle (226 + 34 / 2 = 243), one on each side.
    Star(bmp, 52, 243, 16, HOTYELLOW);
    Star(bmp, 350, 243, 16, HOTYELLOW);
    Star(bmp, 52, 243, 9, HOTRED);
    Star(bmp, 350, 243, 9, HOTRED);

    Box(bmp, ADX + 6, 270, ADW - 12, 28, WHITE);
    Text(bmp, ADX + 10, 274, SHADOW, "*No purchase necessary. One prize awarded to");
    Text(bmp, ADX + 10, 286, SHADOW, " one lucky visitor per second. Shipping $49.95");
}

// ---------------------------------------------------------------------------------------
// The slow-computer scare

// Yellow and black diagonal stripes over the ad's area.
static void HazardStripes(BITMAP *bmp)
{
    const int yellow = Colour(HOTYELLOW), black = Colour(BLACK);
    // x + y is constant along each diagonal, so each band is 12 steps of x + y wide and the bands
    // alternate colour.
    for (int y = ADY; y < ADY + ADH; y++)
        for (int x = ADX; x < ADX + ADW; x++)
            putpixel(bmp, x, y, ((x + y) / 12) % 2 ? black : yellow);
}

static void Rocket(BITMAP *bmp, int x, int y)
{
    // The flames are drawn first, so the hull painted next covers their tops.
    triangle(bmp, x + 4, y + 44, x + 16, y + 44, x + 10, y + 62, Colour(HOTORANGE));
    triangle(bmp, x + 6, y + 44, x + 14, y + 44, x + 10, y + 54, Colour(HOTYELLOW));
    Box(bmp, x + 2, y + 16, 16, 30, {220, 220, 230});
    Edge(bmp, x + 2, y + 16, 16, 30, WHITE, SHADOW);
    triangle(bmp, x + 2, y + 16, x + 17, y + 16, x + 10, y, Colour(HOTRED));
    circlefill(bmp, x + 10, y + 26, 4, Colour(HOTBLUE));
    triangle(bmp, x + 2, y + 34, x + 2, y + 46, x - 6, y + 46, Colour(HOTRED));
    triangle(bmp, x + 17, y + 34, x + 17, y + 46, x + 25, y + 46, Colour(HOTRED));
}

void PaintBoosterAd(BITMAP *bmp)
{
    WindowFrame(bmp, ADTITLE, IconAlert, true);
    HazardStripes(bmp);
    // The panel is inset 10 pixels from the ad's sides and 8 from its top and bottom.
    constexpr int px = ADX + 10, py = ADY + 8, pw = ADW - 20, ph = ADH - 16;
    Box(bmp, px, py, pw, ph, BLACK);
    Box(bmp, px + 2, py + 2, pw - 4, ph - 4, {255, 255, 214});
    const int cx = ADX + ADW / 2;

    IconAlert(bmp, px + 12, py + 8, 32);
    // px + pw - 44 is the right edge less the 12-pixel margin and the 32-pixel icon, mirroring the
    // left icon.
    IconAlert(bmp, px + pw - 44, py + 8, 32);
    AdText(bmp, cx, py + 8, 4, HOTRED, {90, 0, 0}, "WARNING!");
    BoldText(bmp, cx - TextWidth("Your computer may be running SLOW!", 1) / 2, py + 46, BLACK,
             "Your computer may be running SLOW!");

    // A scan that never ends
    Field(bmp, px + 14, py + 60, pw - 28, 84, WHITE);
    Text(bmp, px + 22, py + 68, BLACK, "Scanning C:\\LUMORA\\SYSTEM\\...");
    Text(bmp, px + 22, py + 82, BLACK, "Registry errors:");
    Text(bmp, px + 230, py + 82, HOTRED, "1,337");
    Text(bmp, px + 22, py + 94, BLACK, "Junk files:");
    Text(bmp, px + 230, py + 94, HOTRED, "8,402 MB");
    Text(bmp, px + 22, py + 106, BLACK, "PC speed:");
    Text(bmp, px + 230, py + 106, HOTRED, "SLOW (12%)");
    Field(bmp, px + 22, py + 120, pw - 44, 16, WHITE);
    // 22 blocks, each 8 wide with 10 between starts, running from px + 26 to px + 244.
    for (int i = 0; i < 22; i++)
        Box(bmp, px + 26 + 10 * i, py + 123, 8, 10, {20, 60, 200});

    Rocket(bmp, px + 20, py + 154);
    BoldText(bmp, px + 60, py + 154, HOTBLUE, "SpeedyPuff PC Booster 3.0");
    Text(bmp, px + 60, py + 166, BLACK, "Up to 500% FASTER!!! Guaranteed*");
    LoudButton(bmp, px + 60, py + 182, 250, 34, HOTORANGE, "FIX ALL NOW");
    Text(bmp, px + 92, py + 222, HOTRED, "FREE SCAN - 100% SAFE");
    Text(bmp, px + 60, py + 236, SHADOW, "*Results not typical.");
}

// ---------------------------------------------------------------------------------------
// The chat window

// Yarv's picture: a small green creature.
static void Avatar(BITMAP *bmp, int x, int y)
{
    Field(bmp, x, y, 58, 40, {160, 210, 255});
    ellipsefill(bmp, x + 29, y + 30, 18, 14, Colour({80, 190, 70}));
    circlefill(bmp, x + 22, y + 20, 6, Colour(WHITE));
    circlefill(bmp, x + 36, y + 20, 6, Colour(WHITE));
    circlefill(bmp, x + 23, y + 21, 2, Colour(BLACK));
    circlefill(bmp, x + 37, y + 21, 2, Colour(BLACK));
    hline(bmp, x + 24, y + 31, x + 34, Colour({30, 90, 30}));
    Box(bmp, x + 2, y + 37, 54, 1, {160, 210, 255});
}

static void Smiley(BITMAP *bmp, int x, int y)
{
    circlefill(bmp, x + 7, y + 7, 6, Colour(BLACK));
    circlefill(bmp, x + 7, y + 7, 5, Colour(HOTYELLOW));
    putpixel(bmp, x + 5, y + 5, Colour(BLACK));
    putpixel(bmp, x + 9, y + 5, Colour(BLACK));
    hline(bmp, x + 5, y + 10, x + 9, Colour(BLACK));
    putpixel(bmp, x + 4, y + 9, Colour(BLACK));
    putpixel(bmp, x + 10, y + 9, Colour(BLACK));
}

void PaintChatWindow(BITMAP *bmp)
{
    // The width comes from the bitmap, so the right-hand parts follow whatever size it has.
    const int w = bmp->w;
    WindowFrame(bmp, "Yarv - Conversation", IconChat, true);
    Text(bmp, 10, 27, BLACK, "File  Edit  Actions  Tools  Help");
    // These columns sit under the first letter of each menu at 8 pixels a character: offsets of 0,
    // 6, 12, 21 and 28 characters from x = 10.
    for (int x : {10, 58, 106, 178, 234})
        hline(bmp, x, 36, x + CHARW - 2, Colour(BLACK));
    Etch(bmp, 4, 38, w - 8, false);

    // Toolbar: a picture over a label, and Yarv's picture at the right
    const IconFn icons[] = {IconChat, IconFolder, IconSpeaker, IconPrograms, IconAlert};
    // Labels pair with icons by index, and the loop's count of 5 matches both arrays.
    const char *labels[] = {"Invite", "Files", "Voice", "Games", "Block"};
    for (int i = 0; i < 5; i++) {
        const int bx = 8 + 62 * i;
        // Each slot is 60 wide with 62 between slots; a 16-pixel icon at bx + 22 is centred on bx
        // + 30.
        icons[i](bmp, bx + 22, 43, 16);
        Text(bmp, bx + (60 - TextWidth(labels[i], 1)) / 2, 64, BLACK, labels[i]);
    }
    // The avatar is 58 wide, so starting at w - 68 leaves a 10-pixel right margin.
    Avatar(bmp, w - 68, 40);
    Etch(bmp, 4, 81, w - 8, false);
    Text(bmp, 12, 84, BLACK, "To:");
    BoldText(bmp, 40, 84, BLACK, "Yarv");
    Text(bmp, 80, 84, SHADOW, "<yarv@parleypager.example>");

    // The history, with its scroll bar
    Field(bmp, 10, HISTORYY, w - 20, HISTORYH, WHITE);
    constexpr int sx = SCROLLX;
    // A dithered track between the two arrow buttons; the bottom button ends 2 pixels above the
    // field's bottom edge.
    Dither(bmp, sx, HISTORYY + 2, 16, HISTORYH - 4, WHITE, FACE);
    Button(bmp, sx, HISTORYY + 2, 16, 16, true);
    // The apex is above the base, so this arrow points up; the second arrow reverses it.
    triangle(bmp, sx + 4, HISTORYY + 11, sx + 11, HISTORYY + 11, sx + 7, HISTORYY + 7,
             Colour(BLACK));
    Button(bmp, sx, HISTORYY + HISTORYH - 18, 16, 16, true);
    triangle(bmp, sx + 4, HISTORYY + HISTORYH - 12, sx + 11, HISTORYY + HISTORYH - 12, sx + 7,
             HISTORYY + HISTORYH - 8, Colour(BLACK));

    // Formatting row
    constexpr int fy = HISTORYY + HISTORYH + 3;
    Button(bmp, 10, fy, 22, 20, true);
    BoldText(bmp, 17, fy + 6, HOTBLUE, "A");
    Button(bmp, 34, fy, 22, 20, true);
    Smiley(bmp, 38, fy + 3);
    Button(bmp, 58, fy, 52, 20, true);
    Text(bmp, 63, fy + 6, BLACK, "Nudge");

    // Entry field and its buttons
    Field(bmp, 10, ENTRYY, ENTRYW, ENTRYH, WHITE);
    // Send starts 5 pixels past the entry field and is w - ENTRYW - 25 wide, leaving a 10-pixel
    // right margin. Its 26 pixels, a 2-pixel gap and Search's 17 add up to ENTRYH.
    Button(bmp, ENTRYW + 15, ENTRYY, w - ENTRYW - 25, 26, true);
    // The labels are centred with fixed widths, 33 for Send and 48 for Search, rather than with
    // TextWidth.
    BoldText(bmp, ENTRYW + 15 + (w - ENTRYW - 25 - 33) / 2, ENTRYY + 9, BLACK, "Send");
    Button(bmp, ENTRYW + 15, ENTRYY + 28, w - ENTRYW - 25, 17, true);
    Text(bmp, ENTRYW + 15 + (w - ENTRYW - 25 - 48) / 2, ENTRYY + 33, BLACK, "Search");

    // The status bar begins at 395, just below the entry field, which ends at 393.
    Edge(bmp, 8, 395, w - 16, 11, SHADOW, WHITE);
    Text(bmp, 12, 397, BLACK, "Yarv is online.");
}
