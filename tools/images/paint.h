// Drawing helpers shared by every picture: colours, bevelled boxes, gradients, text, windows.
#pragma once

#include <allegro.h>

// A colour by components; packed with makecol only at the moment of drawing.
struct Tint {
    int r, g, b;
};

// The desktop's common colours
constexpr Tint BLACK{0, 0, 0};
constexpr Tint WHITE{255, 255, 255};
constexpr Tint FACE{212, 208, 200};      // buttons, window frames, the taskbar
constexpr Tint SHADOW{128, 128, 128};    // inner edge of a bevel's dark side
constexpr Tint DARKEDGE{64, 64, 64};     // outer edge of a bevel's dark side
constexpr Tint TITLEDARK{8, 36, 112};    // left end of an active title bar
constexpr Tint TITLELIGHT{92, 150, 222}; // right end of an active title bar
constexpr Tint TITLEGREY{128, 128, 128}; // left end of an inactive title bar
constexpr Tint TITLEPALE{200, 200, 200}; // right end of an inactive title bar
constexpr Tint SELECTBLUE{10, 40, 120};  // highlighted menu entry
constexpr Tint MASKPINK{255, 0, 255};    // Allegro's mask colour: transparent in masked images

// Height of a window's title bar, and of its caption buttons
constexpr int TITLEHEIGHT = 18;
constexpr int CAPTIONW = 16;
constexpr int CAPTIONH = 14;

// Width and height of one character of the 8x8 font
constexpr int CHARW = 8;

// A small picture drawn into a square of side `size` (16 or 32) at (x, y).
using IconFn = void (*)(BITMAP *bmp, int x, int y, int size);

// makecol for a Tint. Called by every painter.
int Colour(Tint t);

// A blend of two colours, `num`/`den` of the way from a to b. Called by gradients and painters.
Tint Mix(Tint a, Tint b, int num, int den);

// A filled rectangle of w x h at (x, y). Called by every painter.
void Box(BITMAP *bmp, int x, int y, int w, int h, Tint t);

// A one-pixel border: top and left in `tl`, bottom and right in `br`. Called by bevels.
void Edge(BITMAP *bmp, int x, int y, int w, int h, Tint tl, Tint br);

// The two-pixel 3D border of a raised (or pressed) button. Called by buttons and windows.
void Bevel(BITMAP *bmp, int x, int y, int w, int h, bool raised);

// A face-grey button with its bevel. Called by painters of buttons and toolbars.
void Button(BITMAP *bmp, int x, int y, int w, int h, bool raised);

// A sunken white (or `fill`) field such as a text box. Called by painters of forms.
void Field(BITMAP *bmp, int x, int y, int w, int h, Tint fill);

// A groove of two lines that separates parts of a bar; vertical when `vertical`.
void Etch(BITMAP *bmp, int x, int y, int length, bool vertical);

// Gradients from `from` to `to`: top to bottom, and left to right.
void VGradient(BITMAP *bmp, int x, int y, int w, int h, Tint from, Tint to);
void HGradient(BITMAP *bmp, int x, int y, int w, int h, Tint from, Tint to);

// A checkerboard of two colours, the look of a pressed taskbar button.
void Dither(BITMAP *bmp, int x, int y, int w, int h, Tint a, Tint b);

// Text in the 8x8 font with no background; bold draws it twice, one pixel apart.
void Text(BITMAP *bmp, int x, int y, Tint t, const char *s);
void BoldText(BITMAP *bmp, int x, int y, Tint t, const char *s);

// Text of the 8x8 font magnified `scale` times, with an optional drop shadow one step down
// and right (pass `shadow` equal to `t` for none).
void BigText(BITMAP *bmp, int x, int y, int scale, Tint t, Tint shadow, const char *s);

// Magnified text turned a quarter to read bottom to top, its baseline at column x and its
// first letter ending at row `bottom`. Called by the start menu's banner.
void UpText(BITMAP *bmp, int x, int bottom, int scale, Tint t, const char *s);

// Width in pixels of a text at a magnification. Called to centre and right-align text.
int TextWidth(const char *s, int scale);

// A caption button of a title bar with its glyph: '_' minimise, 'o' maximise, 'x' close.
void CaptionButton(BITMAP *bmp, int x, int y, char glyph);

// The close box's left edge for a title bar that starts at `barx` and is `barw` wide.
constexpr int CloseBoxX(int barx, int barw)
{
    return barx + barw - 2 - CAPTIONW;
}

// A title bar at (x, y), w wide, TITLEHEIGHT high, with an icon, its title and the
// minimise, maximise and close buttons at its right end.
void TitleBar(BITMAP *bmp, int x, int y, int w, const char *title, IconFn icon, bool active);

// The frame of a whole window the size of `bmp`: face grey with a raised outer bevel,
// and its title bar inside the four-pixel border.
void WindowFrame(BITMAP *bmp, const char *title, IconFn icon, bool active);

// A taskbar button of 160x22 at (x, y): raised, or pressed into the dithered look of the
// active window, with its icon and label.
void TaskButton(BITMAP *bmp, int x, int y, const char *label, IconFn icon, bool pressed);

// Paints a picture from rows of characters, one row a string, each character looked up in
// `keys` and given the colour at the same index of `tints`. Characters not in `keys` are
// left alone. Called by the small sprites.
void PixelArt(BITMAP *bmp, int x, int y, const char *const *rows, int count, const char *keys,
              const Tint *tints);
