// The desktop: wallpaper, browser with the video page, taskbar and its buttons, start menu.
#include "base/layout.h"
#include "tools/images/icons.h"
#include "tools/images/images.h"
#include "tools/images/paint.h"

#include <cstring>
#include <initializer_list>

// The browser window: its outer frame and the rows of its bars
constexpr int BROWSERX = 4;
constexpr int BROWSERY = 4;
constexpr int BROWSERW = 772;
constexpr int BROWSERH = 732;
constexpr int MENUBARY = 27; // menu texts
constexpr int TOOLBARY = 47; // toolbar buttons, 38 high
constexpr int ADDRESSY = 88; // address field, 21 high
constexpr int VIEWY = 111;   // the sunken page view
constexpr int VIEWH = 603;   // down to row 713
constexpr int STATUSY = 715; // status bar, 17 high
constexpr int PAGEX = 10;    // the page's white area, inside the view's bevel
constexpr int PAGEY = VIEWY + 2;
constexpr int PAGERIGHT = 753; // last page column; the scroll bar follows
constexpr int PAGEBOTTOM = VIEWY + VIEWH - 3;

// The video page
constexpr int PLAYERX = 24; // the player's outer frame, from here
constexpr int PLAYERY = 244;
constexpr int PLAYERRIGHT = 603; // to here
constexpr int BARY = 611;        // the player's control bar, rows 611-636
constexpr int BARBOTTOM = 636;
constexpr int SIDEBARX = 616;            // related videos column
constexpr int TRACKX = progresstopleftx; // groove around the fill rows
constexpr int TRACKY = redfilltoplefty - 1;
constexpr int TRACKRIGHT = redfillbottomrightx + 1;
constexpr int TRACKBOTTOM = redfillbottomrighty + 1;

// The taskbar and what sits in it
constexpr int TASKBARY = 738;
constexpr int STARTX = 2; // the start button, 66x25
constexpr int STARTY = 741;
constexpr int STARTW = 66;
constexpr int STARTH = 25;
constexpr int TRAYX = 912; // the notification area, to the right edge
constexpr int TASKBUTTONH = 22;

// The start menu's entries, and which one the selected picture lights
constexpr int MENUENTRYH = 45;
constexpr int MENUSEPH = 8;
constexpr int BANNERW = 24;
static const char LITENTRY[] = "Shut Down..."; // the entry lit at the very end

// Page and player colours
constexpr Tint WALLTOP{0, 84, 96};
constexpr Tint WALLBOTTOM{24, 148, 132};
constexpr Tint HILLNEAR{18, 96, 70};
constexpr Tint HILLFAR{30, 120, 96};
constexpr Tint SUNGLOW{250, 226, 150};
constexpr Tint BRAND{236, 112, 24}; // the video site's orange
constexpr Tint BRANDPALE{255, 216, 176};
constexpr Tint INK{40, 40, 40};      // page text
constexpr Tint LINK{20, 60, 200};    // page links
constexpr Tint FAINT{120, 120, 120}; // page notes
constexpr Tint CHROME{34, 34, 38};   // the player's dark casing
constexpr Tint CHROMELIGHT{70, 70, 78};
constexpr Tint VIDEOTOP{6, 6, 10}; // the empty video picture
constexpr Tint VIDEOBOTTOM{24, 24, 32};
constexpr Tint VIDEOEDGE{92, 92, 100};    // the one-pixel frame around the picture
constexpr Tint BARLIGHT{250, 250, 250};   // the control bar's top row
constexpr Tint BARDARK{204, 204, 210};    // its bottom row
constexpr Tint TRACKEMPTY{84, 84, 90};    // the track where nothing has loaded yet
constexpr Tint TRACKSHADE{130, 130, 136}; // the groove's upper and left edge
constexpr Tint KNOBEDGE{60, 60, 66};

// Texts and tables of the pictures

// The browser's title, and its taskbar label: the title's start, as a taskbar cuts it
static const char BROWSERTITLE[] = "QUIBBERZAP!!! - VidGloop - Voyant";
static const char BROWSERLABEL[] = "QUIBBERZAP!!!...";

// An entry of the start menu
struct MenuEntry {
    const char *label; // nullptr for a separator
    IconFn icon;
    bool submenu; // shows an arrow
};

// The start menu, top to bottom
static const MenuEntry menuentries[] = {
    // updates
    {"Lumora Update", IconUpdate, false},
    {nullptr, nullptr, false},
    // places and tools
    {"Programs", IconPrograms, true},
    {"Documents", IconDocument, true},
    {"Settings", IconSettings, true},
    {"Find", IconFind, true},
    {"Help", IconHelp, false},
    {"Run...", IconRun, false},
    {nullptr, nullptr, false},
    // leaving
    {"Log Off...", IconLogOff, false},
    {"Shut Down...", IconPower, false},
};
constexpr int MENUROWS = sizeof menuentries / sizeof menuentries[0];
static_assert(MENUROWS == 11, "nine entries and two separators");
static_assert(9 * MENUENTRYH + 2 * MENUSEPH <= startmenuheight - 6, "the entries fit the menu");

// An icon on the desktop with its label of one or two lines
struct DesktopIcon {
    const char *line1, *line2;
    IconFn icon;
};

// The desktop's icons, top to bottom down the right edge
// clang-format off
static const DesktopIcon desktopicons[] = {
    // the machine
    {"My Machine", nullptr, IconComputer},
    {"My Files", nullptr, IconFolder},
    // programs
    {"Voyant", nullptr, IconBrowser},
    {"Parley", "Pager", IconChat},
    // the bin
    {"Trash", nullptr, IconTrash},
};
// clang-format on
static_assert(sizeof desktopicons / sizeof desktopicons[0] == 5, "five icons fit above the sun");

// A button of the browser's toolbar: its label, its picture (see ToolGlyph) and whether
// it can be pressed now
struct ToolButton {
    const char *label;
    char glyph;
    bool enabled;
};

// The browser's toolbar, left to right
static const ToolButton toolbuttons[] = {
    // moving about
    {"Back", '<', true},
    {"Next", '>', false},
    {"Stop", 'x', true},
    {"Reload", 'r', true},
    {"Home", 'h', true},
    // finding and keeping
    {"Search", 's', true},
    {"Marks", '*', true},
    {"Print", 'p', true},
};
static_assert(sizeof toolbuttons / sizeof toolbuttons[0] == 8, "eight buttons fit the toolbar");

// A related video: its title in two lines, its maker and its views
struct Related {
    const char *title1, *title2, *by, *views;
};

// The related videos beside the player, top to bottom; each has its own thumbnail scene
// clang-format off
static const Related related[] = {
    // other people's
    {"my cat", "plays!!", "catlad", "1,021,554"},
    {"hamster", "dance", "hamtaro7", "802,310"},
    {"skate", "FAIL", "dudeguy", "577,902"},
    {"ninja", "tutorial", "shadowz", "94,115"},
    // the maker's own
    {"QUIBBER-", "ZAP 2!?", "quorvanta", "3,209"},
};
// clang-format on
static_assert(sizeof related / sizeof related[0] == 5, "five videos fill the column");

// ---------------------------------------------------------------------------------------
// Player bar pieces

// The control bar's colour at a screen row: a plain vertical gradient, the same in every
// column, so the knob and the button can carry the rows they cover in their corners.
static Tint BarTint(int screeny)
{
    return Mix(BARLIGHT, BARDARK, screeny - BARY, BARBOTTOM - BARY);
}

static void BarRows(BITMAP *bmp, int x, int y, int w, int h, int screeny)
{
    for (int i = 0; i < h; i++)
        hline(bmp, x, y + i, x + w - 1, Colour(BarTint(screeny + i)));
}

// A rounded rectangle: outline with cut corners and a vertical gradient fill.
static void Pill(BITMAP *bmp, int x, int y, int w, int h, Tint edge, Tint top, Tint bottom)
{
    VGradient(bmp, x + 1, y + 1, w - 2, h - 2, top, bottom);
    hline(bmp, x + 1, y, x + w - 2, Colour(edge));
    hline(bmp, x + 1, y + h - 1, x + w - 2, Colour(edge));
    vline(bmp, x, y + 1, y + h - 2, Colour(edge));
    vline(bmp, x + w - 1, y + 1, y + h - 2, Colour(edge));
}

// The player button at (x, y), whose top row lies on screen row `screeny`: two bars while
// the video plays, a triangle once it has stopped.
static void PlayerButton(BITMAP *bmp, int x, int y, int screeny, bool playing)
{
    BarRows(bmp, x, y, buttonwidth, buttonheight, screeny);
    Pill(bmp, x, y, buttonwidth, buttonheight, KNOBEDGE, WHITE, {196, 196, 204});
    const int glyph = Colour({50, 50, 56});
    if (playing) {
        rectfill(bmp, x + 9, y + 6, x + 11, y + 16, glyph);
        rectfill(bmp, x + 16, y + 6, x + 18, y + 16, glyph);
    } else {
        triangle(bmp, x + 10, y + 5, x + 10, y + 17, x + 19, y + 11, glyph);
    }
}

// The knob's last row lies below the strip that each bar redraw restores, so the game leaves
// that row behind wherever the knob has been; it carries the bar's own colour to leave no trail.
static void Knob(BITMAP *bmp, int x, int y, int screeny)
{
    BarRows(bmp, x, y, progressbuttonwidth, progressbuttonheight, screeny);
    Pill(bmp, x, y, progressbuttonwidth, progressbuttonheight - 1, KNOBEDGE, WHITE,
         {176, 176, 186});
    for (int i = 0; i < 3; i++)
        vline(bmp, x + 4 + 2 * i, y + 5, y + 10, Colour(SHADOW));
}

void PaintPauseButton(BITMAP *bmp)
{
    PlayerButton(bmp, 0, 0, buttony, false);
}

void PaintKnob(BITMAP *bmp)
{
    Knob(bmp, 0, 0, progresstoplefty);
}

// ---------------------------------------------------------------------------------------
// Taskbar buttons

void PaintAdButton(BITMAP *bmp)
{
    TaskButton(bmp, 0, 0, "Special Offer...", IconAlert, false);
}

// The chat opens in front, so its button is the pressed one.
void PaintChatButton(BITMAP *bmp)
{
    TaskButton(bmp, 0, 0, "Yarv - Conver...", IconChat, true);
}

void PaintBrowserButton(BITMAP *bmp)
{
    TaskButton(bmp, 0, 0, BROWSERLABEL, IconBrowser, false);
}

// ---------------------------------------------------------------------------------------
// Start menu

// The menu with the entry labelled `lit` highlighted; none when it is nullptr.
static void StartMenu(BITMAP *bmp, const char *lit)
{
    const int w = bmp->w, h = bmp->h;
    Box(bmp, 0, 0, w, h, FACE);
    Bevel(bmp, 0, 0, w, h, true);
    VGradient(bmp, 3, 3, BANNERW, h - 6, BLACK, TITLEDARK);
    UpText(bmp, 7, h - 8, 2, WHITE, "Lumora");
    UpText(bmp, 7, h - 8 - TextWidth("Lumora ", 2), 2, {250, 196, 40}, "2002");

    const int left = 3 + BANNERW, right = w - 4;
    int y = 3 + (h - 6 - (9 * MENUENTRYH + 2 * MENUSEPH)) / 2;
    for (int i = 0; i < MENUROWS; i++) {
        const MenuEntry &e = menuentries[i];
        if (!e.label) {
            Etch(bmp, left + 4, y + MENUSEPH / 2 - 1, right - left - 7, false);
            y += MENUSEPH;
            continue;
        }
        const bool on = lit && std::strcmp(e.label, lit) == 0;
        const Tint ink = on ? WHITE : BLACK;
        if (on) Box(bmp, left, y, right - left + 1, MENUENTRYH, SELECTBLUE);
        e.icon(bmp, left + 7, y + 6, 32);
        const int ty = y + (MENUENTRYH - 8) / 2;
        Text(bmp, left + 49, ty, ink, e.label);
        // The first letter is the entry's key, underlined as on every menu of the system.
        hline(bmp, left + 49, ty + 9, left + 49 + CHARW - 2, Colour(ink));
        if (e.submenu)
            triangle(bmp, right - 10, ty, right - 10, ty + 7, right - 6, ty + 3, Colour(ink));
        y += MENUENTRYH;
    }
}

void PaintStartMenu(BITMAP *bmp)
{
    StartMenu(bmp, nullptr);
}

void PaintStartMenuSelected(BITMAP *bmp)
{
    StartMenu(bmp, LITENTRY);
}

// ---------------------------------------------------------------------------------------
// Background: wallpaper

static void Wallpaper(BITMAP *bmp)
{
    VGradient(bmp, 0, 0, screenwidth, TASKBARY, WALLTOP, WALLBOTTOM);
    // A low sun over two hills, in the corner the browser leaves free.
    for (int r = 124; r > 40; r -= 4)
        circlefill(bmp, 900, 600, r, Colour(Mix(WALLBOTTOM, SUNGLOW, 124 - r, 110)));
    ellipsefill(bmp, 1010, 760, 260, 110, Colour(HILLFAR));
    ellipsefill(bmp, 800, 790, 300, 120, Colour(HILLNEAR));
}

static void CentredShadowText(BITMAP *bmp, int cx, int y, const char *s)
{
    const int x = cx - TextWidth(s, 1) / 2;
    Text(bmp, x + 1, y + 1, BLACK, s);
    Text(bmp, x, y, WHITE, s);
}

static void DesktopIcons(BITMAP *bmp)
{
    constexpr int cx = 984, top = 14, step = 76;
    int y = top;
    for (const DesktopIcon &d : desktopicons) {
        d.icon(bmp, cx - 16, y, 32);
        CentredShadowText(bmp, cx, y + 37, d.line1);
        if (d.line2) CentredShadowText(bmp, cx, y + 47, d.line2);
        y += step;
    }
}

// ---------------------------------------------------------------------------------------
// Background: the browser's frame and bars

// Toolbar pictures, drawn at (x, y) in a 16x16 square.
static void ToolGlyph(BITMAP *bmp, int x, int y, char kind)
{
    const int green = Colour({30, 150, 50}), grey = Colour({150, 150, 150});
    const int red = Colour({210, 40, 30}), dark = Colour({40, 40, 48});
    switch (kind) {
    case '<':
        circlefill(bmp, x + 8, y + 8, 7, green);
        triangle(bmp, x + 3, y + 8, x + 8, y + 3, x + 8, y + 13, Colour(WHITE));
        rectfill(bmp, x + 8, y + 6, x + 12, y + 10, Colour(WHITE));
        break;
    case '>':
        circlefill(bmp, x + 8, y + 8, 7, grey);
        triangle(bmp, x + 13, y + 8, x + 8, y + 3, x + 8, y + 13, Colour(FACE));
        rectfill(bmp, x + 4, y + 6, x + 8, y + 10, Colour(FACE));
        break;
    case 'g':
        circlefill(bmp, x + 8, y + 8, 7, green);
        triangle(bmp, x + 13, y + 8, x + 8, y + 3, x + 8, y + 13, Colour(WHITE));
        rectfill(bmp, x + 4, y + 6, x + 8, y + 10, Colour(WHITE));
        break;
    case 'x':
        rectfill(bmp, x + 2, y + 2, x + 13, y + 13, red);
        for (int i = 0; i < 7; i++) {
            rectfill(bmp, x + 4 + i, y + 4 + i, x + 5 + i, y + 4 + i, Colour(WHITE));
            rectfill(bmp, x + 10 - i, y + 4 + i, x + 11 - i, y + 4 + i, Colour(WHITE));
        }
        break;
    case 'r':
        circle(bmp, x + 8, y + 8, 6, green);
        circle(bmp, x + 8, y + 8, 5, green);
        triangle(bmp, x + 10, y + 1, x + 15, y + 5, x + 10, y + 7, green);
        break;
    case 'h':
        triangle(bmp, x + 8, y + 1, x + 1, y + 8, x + 15, y + 8, red);
        rectfill(bmp, x + 3, y + 8, x + 13, y + 15, Colour({240, 220, 170}));
        rectfill(bmp, x + 7, y + 10, x + 9, y + 15, dark);
        break;
    case 's':
        IconFind(bmp, x, y, 16);
        break;
    case '*':
        triangle(bmp, x + 8, y + 1, x + 3, y + 14, x + 13, y + 14, Colour({250, 196, 40}));
        triangle(bmp, x + 1, y + 6, x + 15, y + 6, x + 8, y + 11, Colour({250, 196, 40}));
        break;
    default:
        rectfill(bmp, x + 4, y + 1, x + 12, y + 6, Colour(WHITE));
        rect(bmp, x + 4, y + 1, x + 12, y + 6, dark);
        rectfill(bmp, x + 1, y + 6, x + 15, y + 12, grey);
        rect(bmp, x + 1, y + 6, x + 15, y + 12, dark);
        rectfill(bmp, x + 4, y + 11, x + 12, y + 15, Colour(WHITE));
        rect(bmp, x + 4, y + 11, x + 12, y + 15, dark);
        break;
    }
}

static void BrowserBars(BITMAP *bmp)
{
    // Menu bar
    Text(bmp, 14, MENUBARY + 5, BLACK, "File  Edit  View  Go  Bookmarks  Tools  Help");
    for (int x : {14, 62, 110, 158, 190, 278, 334})
        hline(bmp, x, MENUBARY + 14, x + CHARW - 2, Colour(BLACK));
    Etch(bmp, 8, TOOLBARY - 2, 710, false);

    // Toolbar: flat buttons, a picture over a label
    int x = 12;
    for (const ToolButton &t : toolbuttons) {
        constexpr int w = 54, h = 38;
        ToolGlyph(bmp, x + (w - 16) / 2, TOOLBARY + 4, t.glyph);
        const Tint ink = t.enabled ? BLACK : SHADOW;
        Text(bmp, x + (w - TextWidth(t.label, 1)) / 2, TOOLBARY + 25, ink, t.label);
        x += w + 2;
        if (t.glyph == 'h') Etch(bmp, x + 2, TOOLBARY + 2, h - 4, true), x += 6;
    }
    Etch(bmp, 8, ADDRESSY - 3, 710, false);

    // The throbber: the browser's badge on dark glass, spanning menu and toolbar
    Box(bmp, 724, MENUBARY - 1, 44, 59, {16, 24, 60});
    Edge(bmp, 724, MENUBARY - 1, 44, 59, SHADOW, WHITE);
    IconBrowser(bmp, 730, MENUBARY + 12, 32);

    // Address bar
    Text(bmp, 14, ADDRESSY + 7, BLACK, "Address");
    Field(bmp, 74, ADDRESSY, 608, 21, WHITE);
    IconBrowser(bmp, 78, ADDRESSY + 3, 16);
    Text(bmp, 98, ADDRESSY + 7, BLACK, "http://www.vidgloop.com/watch?v=qZb4rzAp");
    Button(bmp, 662, ADDRESSY + 2, 18, 17, true);
    triangle(bmp, 667, ADDRESSY + 8, 675, ADDRESSY + 8, 671, ADDRESSY + 12, Colour(BLACK));
    Button(bmp, 688, ADDRESSY, 80, 21, true);
    ToolGlyph(bmp, 694, ADDRESSY + 2, 'g');
    BoldText(bmp, 716, ADDRESSY + 7, BLACK, "Go");

    // Status bar
    const int sh = 17;
    Edge(bmp, 8, STATUSY, 630, sh, SHADOW, WHITE);
    IconDocument(bmp, 11, STATUSY + 1, 16);
    Text(bmp, 32, STATUSY + 5, BLACK, "Done");
    Edge(bmp, 640, STATUSY, 132, sh, SHADOW, WHITE);
    IconBrowser(bmp, 644, STATUSY + 1, 16);
    Text(bmp, 664, STATUSY + 5, BLACK, "Internet");
}

static void ScrollBar(BITMAP *bmp, int x, int y, int h, int thumby, int thumbh)
{
    constexpr int w = 16;
    Dither(bmp, x, y, w, h, WHITE, FACE);
    Button(bmp, x, y, w, w, true);
    triangle(bmp, x + 4, y + 9, x + 11, y + 9, x + 7, y + 5, Colour(BLACK));
    Button(bmp, x, y + h - w, w, w, true);
    triangle(bmp, x + 4, y + h - 10, x + 11, y + h - 10, x + 7, y + h - 6, Colour(BLACK));
    Button(bmp, x, thumby, w, thumbh, true);
}

// ---------------------------------------------------------------------------------------
// Background: the video page

static void PageHeader(BITMAP *bmp)
{
    BigText(bmp, 24, 124, 3, INK, INK, "Vid");
    Pill(bmp, 100, 118, 130, 34, {180, 70, 10}, {255, 150, 60}, BRAND);
    BigText(bmp, 104, 124, 3, WHITE, {150, 60, 10}, "Gloop");
    Text(bmp, 240, 140, FAINT, "watch. share. gloop.");
    Text(bmp, 560, 120, LINK, "Sign Up | Log In | Help");

    Field(bmp, 440, 132, 220, 20, WHITE);
    Button(bmp, 666, 132, 80, 20, true);
    Text(bmp, 682, 138, BLACK, "Search");

    // Tabs on an orange rule
    Box(bmp, PAGEX, 182, PAGERIGHT - PAGEX + 1, 4, BRAND);
    const char *tabs[] = {"Videos", "Channels", "Groups", "Categories", "Upload"};
    int x = 24;
    for (int i = 0; i < 5; i++) {
        const int w = TextWidth(tabs[i], 1) + 24;
        const bool on = i == 0;
        Box(bmp, x, 164, w, 18, on ? BRAND : BRANDPALE);
        putpixel(bmp, x, 164, Colour(WHITE));
        putpixel(bmp, x + w - 1, 164, Colour(WHITE));
        if (on)
            BoldText(bmp, x + 12, 169, WHITE, tabs[i]);
        else
            Text(bmp, x + 12, 169, INK, tabs[i]);
        x += w + 4;
    }
}

// The side panel of the player, left of the picture: site badge, volume and buttons.
static void PlayerSidePanel(BITMAP *bmp)
{
    constexpr int x = PLAYERX + 1, w = xmargin - 2 - PLAYERX;
    VGradient(bmp, x, PLAYERY + 1, w, BARY - PLAYERY - 1, CHROMELIGHT, CHROME);
    Pill(bmp, x + 16, PLAYERY + 14, 50, 22, {180, 70, 10}, {255, 150, 60}, BRAND);
    BoldText(bmp, x + 33, PLAYERY + 21, WHITE, "VG");

    Text(bmp, x + 30, PLAYERY + 60, {200, 200, 210}, "VOL");
    Box(bmp, x + 39, PLAYERY + 76, 4, 120, {14, 14, 16});
    Box(bmp, x + 39, PLAYERY + 120, 4, 76, {60, 200, 90});
    Pill(bmp, x + 32, PLAYERY + 114, 18, 10, KNOBEDGE, WHITE, {176, 176, 186});

    const char *labels[] = {"HQ", "ZOOM", "EMBED", "SHARE"};
    for (int i = 0; i < 4; i++) {
        const int by = PLAYERY + 226 + 30 * i;
        Pill(bmp, x + 6, by, w - 12, 22, {10, 10, 12}, {96, 96, 106}, {50, 50, 56});
        Text(bmp, x + (w - TextWidth(labels[i], 1)) / 2, by + 7, {230, 230, 236}, labels[i]);
    }
}

static void Player(BITMAP *bmp)
{
    rect(bmp, PLAYERX, PLAYERY, PLAYERRIGHT, BARBOTTOM + 1, Colour({20, 20, 24}));
    Box(bmp, PLAYERX + 1, PLAYERY + 1, PLAYERRIGHT - PLAYERX - 1, BARY - PLAYERY - 1, CHROME);
    PlayerSidePanel(bmp);

    // The picture, framed; the game paints the mini-game over it in every frame.
    rect(bmp, xmargin - 1, ymargin - 1, xmargin + width, ymargin + height, Colour(VIDEOEDGE));
    VGradient(bmp, xmargin, ymargin, width, height, VIDEOTOP, VIDEOBOTTOM);
    const char *name = "QUIBBERZAP";
    BigText(bmp, xmargin + (width - TextWidth(name, 4)) / 2, ymargin + 150, 4, {44, 44, 56},
            {44, 44, 56}, name);
    Text(bmp, xmargin + (width - TextWidth("loading...", 1)) / 2, ymargin + 200, {90, 90, 104},
         "loading...");

    // Control bar: button, track, clock field
    BarRows(bmp, PLAYERX + 1, BARY, PLAYERRIGHT - PLAYERX - 1, BARBOTTOM - BARY + 1, BARY);
    PlayerButton(bmp, buttonx, buttony, buttony, true);
    vline(bmp, buttonx + buttonwidth + 5, BARY + 3, BARBOTTOM - 3, Colour({180, 180, 186}));
    Edge(bmp, TRACKX, TRACKY, TRACKRIGHT - TRACKX + 1, TRACKBOTTOM - TRACKY + 1, TRACKSHADE, WHITE);
    Box(bmp, redfilltopleftx, redfilltoplefty, redfillbottomrightx - redfilltopleftx + 1,
        redfillbottomrighty - redfilltoplefty + 1, TRACKEMPTY);
    vline(bmp, timetextx - 9, BARY + 3, BARBOTTOM - 3, Colour({180, 180, 186}));
}

static void Stars(BITMAP *bmp, int x, int y, int lit)
{
    for (int i = 0; i < 5; i++) {
        const int c = Colour(i < lit ? Tint{250, 180, 20} : Tint{200, 200, 200});
        const int sx = x + 14 * i;
        triangle(bmp, sx + 6, y, sx + 1, y + 11, sx + 11, y + 11, c);
        triangle(bmp, sx, y + 4, sx + 12, y + 4, sx + 6, y + 9, c);
    }
}

static void UnderPlayer(BITMAP *bmp)
{
    constexpr int y = BARBOTTOM + 8;
    Text(bmp, 24, y + 2, INK, "Rate:");
    Stars(bmp, 68, y, 4);
    Text(bmp, 144, y + 2, FAINT, "1,204 ratings");
    Text(bmp, 420, y + 2, INK, "Views: 48,213");

    const char *actions[] = {"Share", "Favorite", "Add to Playlist", "Flag"};
    int x = 24;
    for (const char *a : actions) {
        const int w = TextWidth(a, 1) + 16;
        Pill(bmp, x, y + 18, w, 18, {170, 170, 176}, WHITE, {226, 226, 230});
        Text(bmp, x + 8, y + 23, LINK, a);
        x += w + 6;
    }
    Text(bmp, 24, y + 44, FAINT, "Added: March 03, 2006");
    Text(bmp, 24, y + 56, INK, "tiny racer i made. dodge the drods!! arrows steer, space starts");
}

// Thumbnails of the related videos, each a tiny scene in a 56x42 box at (x, y).
static void Thumb(BITMAP *bmp, int x, int y, int scene)
{
    constexpr int w = 56, h = 42;
    switch (scene) {
    case 0: // a cat at a piano
        Box(bmp, x, y, w, h, {60, 80, 150});
        Box(bmp, x + 4, y + 30, 48, 12, WHITE);
        for (int i = 0; i < 8; i++)
            Box(bmp, x + 7 + 6 * i, y + 30, 2, 7, BLACK);
        circlefill(bmp, x + 28, y + 18, 10, Colour({240, 150, 50}));
        triangle(bmp, x + 19, y + 12, x + 21, y + 2, x + 26, y + 9, Colour({240, 150, 50}));
        triangle(bmp, x + 37, y + 12, x + 35, y + 2, x + 30, y + 9, Colour({240, 150, 50}));
        Box(bmp, x + 23, y + 15, 3, 3, BLACK);
        Box(bmp, x + 31, y + 15, 3, 3, BLACK);
        break;
    case 1: // a dancing hamster
        Box(bmp, x, y, w, h, {250, 150, 200});
        ellipsefill(bmp, x + 28, y + 24, 14, 12, Colour({180, 120, 60}));
        ellipsefill(bmp, x + 28, y + 28, 8, 6, Colour({250, 230, 200}));
        Box(bmp, x + 22, y + 18, 2, 2, BLACK);
        Box(bmp, x + 32, y + 18, 2, 2, BLACK);
        Text(bmp, x + 2, y + 2, {120, 0, 120}, "~ ~");
        Text(bmp, x + 34, y + 2, {120, 0, 120}, "~ ~");
        break;
    case 2: // a skateboard leaving a ramp
        VGradient(bmp, x, y, w, h, {120, 190, 250}, {210, 236, 255});
        triangle(bmp, x, y + h - 1, x + 30, y + h - 1, x + 30, y + 24, Colour({130, 130, 130}));
        Box(bmp, x, y + h - 4, w, 4, {90, 140, 60});
        line(bmp, x + 36, y + 16, x + 48, y + 12, Colour(BLACK));
        circlefill(bmp, x + 44, y + 6, 3, Colour({240, 200, 160}));
        line(bmp, x + 44, y + 9, x + 42, y + 12, Colour(BLACK));
        break;
    case 3: // a ninja in a field
        Box(bmp, x, y, w, h, {70, 150, 60});
        Box(bmp, x, y, w, 16, {170, 220, 250});
        circlefill(bmp, x + 28, y + 14, 6, Colour(BLACK));
        Box(bmp, x + 24, y + 13, 9, 2, {240, 200, 160});
        Box(bmp, x + 23, y + 20, 11, 14, BLACK);
        line(bmp, x + 34, y + 20, x + 48, y + 8, Colour({200, 200, 210}));
        break;
    default: // the sequel: a racer between crates on grey
        Box(bmp, x, y, w, h, {100, 100, 100});
        for (int i = 0; i < 3; i++)
            Box(bmp, x + 38 + 6 * (i % 2), y + 4 + 13 * i, 8, 8, {204, 132, 60});
        Box(bmp, x + 6, y + 18, 16, 6, {230, 40, 32});
        triangle(bmp, x + 22, y + 18, x + 22, y + 23, x + 28, y + 21, Colour({230, 40, 32}));
        Box(bmp, x + 3, y + 19, 3, 4, {255, 200, 40});
        break;
    }
    rect(bmp, x - 1, y - 1, x + w, y + h, Colour({150, 150, 150}));
}

static void Sidebar(BITMAP *bmp)
{
    constexpr int x = SIDEBARX, w = PAGERIGHT - 5 - SIDEBARX;
    VGradient(bmp, x, 196, w, 20, {255, 150, 60}, BRAND);
    BoldText(bmp, x + 6, 202, WHITE, "Related Videos");
    int y = 224;
    int i = 0;
    for (const Related &r : related) {
        Thumb(bmp, x + 4, y, i++);
        Text(bmp, x + 66, y, LINK, r.title1);
        Text(bmp, x + 66, y + 10, LINK, r.title2);
        Text(bmp, x + 66, y + 22, FAINT, "From:");
        Text(bmp, x + 66, y + 32, INK, r.by);
        Text(bmp, x + 4, y + 48, FAINT, "Views:");
        Text(bmp, x + 56, y + 48, FAINT, r.views);
        y += 72;
    }
    Box(bmp, x, y + 4, w, 1, {220, 220, 220});
    Text(bmp, x + 4, y + 14, INK, "More from:");
    Text(bmp, x + 4, y + 26, LINK, "quorvanta");
    Text(bmp, x + 4, y + 42, LINK, "See all 23 videos");
}

static void Page(BITMAP *bmp)
{
    Box(bmp, PAGEX, PAGEY, PAGERIGHT - PAGEX + 1, PAGEBOTTOM - PAGEY + 1, WHITE);
    PageHeader(bmp);
    BigText(bmp, 24, 198, 2, INK, INK, "QUIBBERZAP!!!");
    Text(bmp, 24, 224, FAINT, "From:");
    Text(bmp, 72, 224, LINK, "quorvanta");
    hline(bmp, 72, 233, 72 + TextWidth("quorvanta", 1) - 2, Colour(LINK));
    Text(bmp, 180, 224, FAINT, "(23 videos)");
    Player(bmp);
    UnderPlayer(bmp);
    Sidebar(bmp);
}

static void BrowserWindow(BITMAP *bmp)
{
    BITMAP *win = create_sub_bitmap(bmp, BROWSERX, BROWSERY, BROWSERW, BROWSERH);
    WindowFrame(win, BROWSERTITLE, IconBrowser, true);
    destroy_bitmap(win);
    BrowserBars(bmp);
    Field(bmp, 8, VIEWY, BROWSERX + BROWSERW - 12, VIEWH, WHITE);
    Page(bmp);
    ScrollBar(bmp, PAGERIGHT + 1, PAGEY, PAGEBOTTOM - PAGEY + 1, PAGEY + 16, 170);
}

// ---------------------------------------------------------------------------------------
// Background: the taskbar

static void Taskbar(BITMAP *bmp)
{
    Box(bmp, 0, TASKBARY, screenwidth, screenheight - TASKBARY, FACE);
    hline(bmp, 0, TASKBARY + 1, screenwidth - 1, Colour(WHITE));

    Button(bmp, STARTX, STARTY, STARTW, STARTH, true);
    IconSystem(bmp, STARTX + 3, STARTY + 4, 16);
    BoldText(bmp, STARTX + 22, STARTY + 9, BLACK, "Start");

    // Quick launch, between two grips
    Etch(bmp, STARTX + STARTW + 3, adbary, TASKBUTTONH, true);
    const IconFn quick[] = {IconDesktop, IconBrowser, IconChat, IconFolder};
    for (int i = 0; i < 4; i++)
        quick[i](bmp, 76 + 22 * i, adbary + 3, 16);
    for (int x : {166, 171}) {
        Edge(bmp, x, adbary, 3, TASKBUTTONH, WHITE, SHADOW);
    }

    TaskButton(bmp, iebarx, iebary, BROWSERLABEL, IconBrowser, true);

    // Notification area with the clock
    Edge(bmp, TRAYX, adbary, screenwidth - 2 - TRAYX, TASKBUTTONH, SHADOW, WHITE);
    IconSpeaker(bmp, TRAYX + 4, adbary + 3, 16);
    IconNetwork(bmp, TRAYX + 24, adbary + 3, 16);
    Text(bmp, TRAYX + 44, adbary + 7, BLACK, "11:36 PM");
}

void PaintBackground(BITMAP *bmp)
{
    Wallpaper(bmp);
    DesktopIcons(bmp);
    BrowserWindow(bmp);
    Taskbar(bmp);
}
