// The lower panel ("SETTING"), the button faces ("BUTTON", "OK"), the option boxes ("CHECK") and
// the settings-screen labels ("MSG").
#include <cmath>

#include "tools/artgen/font.h"
#include "tools/artgen/palette.h"
#include "tools/artgen/sheets.h"

namespace artgen {
namespace {

// A sunken box: dark top and left edge, light bottom and right edge.
void Well(Canvas& c, int x, int y, int w, int h) {
    FillRect(c, x, y, w, h, kWell);
    HLine(c, x, y, w, kInk);
    VLine(c, x, y, h, kInk);
    HLine(c, x + 1, y + h - 1, w - 1, kPanelLight);
    VLine(c, x + w - 1, y + 1, h - 1, kPanelLight);
}

void Label(Canvas& c, int rightEdge, int y, std::string_view text) {
    const TextStyle style{kText, kPanelDark};
    DrawText(c, rightEdge - TextWidth(text, style), y, text, style);
}

// A button face of 48x24: light top row and left column, dark bottom and right.
void ButtonFace(Canvas& c, int x, int y) {
    FillRect(c, x, y, 48, 24, kButton);
    HLine(c, x, y, 48, kButtonLight);
    VLine(c, x, y, 24, kButtonLight);
    HLine(c, x + 1, y + 22, 46, kButtonDark);
    VLine(c, x + 46, y + 1, 22, kButtonDark);
    HLine(c, x + 1, y + 23, 47, kInk);
    VLine(c, x + 47, y + 1, 23, kInk);
}

// An icon drawn on its own canvas, outlined in ink, then placed centred at (cx, cy).
void PlaceIcon(Canvas& c, Canvas icon, int cx, int cy) {
    Outline(icon, kInk);
    Stamp(c, cx - icon.width / 2, cy - icon.height / 2, icon);
}

Canvas RewindIcon() {
    Canvas i(20, 14);
    FillRect(i, 2, 2, 3, 10, kCyan);
    FillPolygon(i, {5, 7, 11.5, 1.5, 11.5, 12.5}, kCyan);
    FillPolygon(i, {11, 7, 17.5, 1.5, 17.5, 12.5}, kCyan);
    return i;
}

Canvas PlayIcon() {
    Canvas i(16, 16);
    FillPolygon(i, {3, 1, 14, 8, 3, 15}, kGreen);
    return i;
}

Canvas StopIcon() {
    Canvas i(14, 14);
    FillRect(i, 2, 2, 10, 10, kRed);
    HLine(i, 3, 3, 7, kPink);
    return i;
}

Canvas PencilIcon() {
    Canvas i(20, 16);
    // Body from the lower left tip up to the right, drawn as a fat diagonal.
    ThickLine(i, 5, 11, 14, 3, 2.1, kYellow);
    ThickLine(i, 13, 4, 15, 2, 2.1, kPink);                 // eraser
    FillPolygon(i, {2, 14.5, 3.2, 9.8, 6.8, 13.2}, kText);  // sharpened wood
    i.Set(2, 14, kInk);
    return i;
}

Canvas PasteIcon() {
    Canvas i(20, 18);
    FillRect(i, 2, 1, 10, 12, kText);  // back sheet
    FillRect(i, 7, 5, 10, 12, kText);  // front sheet
    VLine(i, 6, 5, 12, kInk);
    HLine(i, 7, 4, 10, kInk);
    for (int y = 8; y < 16; y += 2) HLine(i, 9, y, 6, kButtonDark);
    HLine(i, 4, 3, 2, kButtonDark);
    return i;
}

Canvas BurstIcon() {
    Canvas i(20, 18);
    std::vector<double> star;
    for (int k = 0; k < 16; ++k) {
        const double a = k * 3.14159265358979 / 8 - 3.14159265358979 / 2;
        const double r = k % 2 ? 3.6 : 8.2;
        star.push_back(10 + r * std::cos(a));
        star.push_back(9 + r * std::sin(a));
    }
    FillPolygon(i, star, kOrange);
    FillEllipse(i, 10, 9, 3.0, 3.0, kYellow);
    return i;
}

Canvas WaveIcon() {
    Canvas i(28, 14);
    for (int x = 1; x < 27; ++x) {
        const double y = 7 - 4.5 * std::sin((x - 1) * 2 * 3.14159265358979 / 26.0 * 1.5);
        i.Set(x, static_cast<int>(std::lround(y)), kMint);
        i.Set(x, static_cast<int>(std::lround(y)) + 1, kMint);
    }
    return i;
}

// The socket the block-mode lamp lights up in (the lamp itself is in the cursor sheet, same place).
void LampSocket(Canvas& c, int x, int y) {
    Paint(c, x + 2, y + 2,
          {"..####..", ".#wwww#.", "#wwwwww#", "#wwwwww#", "#wwwwww#", "#wwwwww#", ".#wwww#.",
           "..####.."},
          {{'#', kButtonDark}, {'w', kWell}});
    HLine(c, x + 4, y + 10, 4, kButtonLight);
    c.Set(x + 3, y + 9, kButtonLight);
    c.Set(x + 8, y + 9, kButtonLight);
    VLine(c, x + 10, y + 4, 4, kButtonLight);
    c.Set(x + 9, y + 3, kButtonLight);
}

}  // namespace

Canvas DrawSettingSheet() {
    Canvas c(448, 74);
    FillRect(c, 0, 0, 448, 72, kPanel);
    // Tab row.
    FillRect(c, 0, 0, 448, 16, kPanelDark);
    const char* tabs[4] = {"Track I", "Track II", "Track III", "Track P"};
    for (int t = 0; t < 4; ++t) {
        const int x = 64 * t;
        FillRect(c, x + 1, 1, 62, 15, kPanel);
        HLine(c, x + 2, 0, 60, kPanelLight);
        c.Set(x + 1, 1, kPanelLight);
        VLine(c, x, 2, 14, kPanelLight);
        c.Set(x + 62, 1, kInk);
        VLine(c, x + 63, 2, 14, kInk);
        c.Set(x, 0, kPanelDark);
        DrawTextCentred(c, x, 64, 4, tabs[t], TextStyle{kText, kPanelDark});
    }
    HLine(c, 256, 15, 192, kPanelLight);
    DrawTextCentred(c, 318, 124, 4, "Song", TextStyle{kTextDim, kInk});
    VLine(c, 447, 0, 72, kInk);
    HLine(c, 0, 71, 448, kInk);
    VLine(c, 0, 16, 55, kPanelLight);

    // Instrument fields: label, highlight place and number in one 48x16 box.
    Label(c, 52, 21, "Volume");
    Label(c, 52, 39, "Length");
    Label(c, 52, 57, "Octave");
    Well(c, 56, 17, 48, 16);
    Well(c, 56, 35, 48, 16);
    Well(c, 56, 53, 48, 16);

    // Icon, waveform and envelope previews.
    DrawText(c, 121, 21, "Icon", TextStyle{kText, kPanelDark});
    Well(c, 168, 16, 17, 14);
    Well(c, 186, 17, 130, 52);
    for (int x = 187; x < 315; x += 2) c.Set(x, 43, kPanelDark);  // value 0
    DrawText(c, 120, 42, "Envelope", TextStyle{kText, kPanelDark});
    Well(c, 119, 52, 66, 18);

    // Song fields.
    VLine(c, 318, 18, 51, kPanelDark);
    VLine(c, 319, 18, 51, kPanelLight);
    Label(c, 388, 21, "Position");
    Label(c, 388, 39, "Music size");
    Label(c, 388, 57, "Music wait");
    Well(c, 392, 17, 48, 16);
    Well(c, 392, 35, 48, 16);
    Well(c, 392, 53, 48, 16);

    // Underline of the current tab.
    HLine(c, 1, 72, 62, kYellow);
    HLine(c, 1, 73, 62, kYellowDark);
    return c;
}

Canvas DrawButtonSheet() {
    Canvas c(144, 72);
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col) ButtonFace(c, 48 * col, 24 * r);
    PlaceIcon(c, RewindIcon(), 24, 12);
    PlaceIcon(c, PlayIcon(), 48 + 24, 12);
    PlaceIcon(c, StopIcon(), 96 + 24, 12);
    for (int col = 0; col < 3; ++col) LampSocket(c, 48 * col, 24);
    PlaceIcon(c, PencilIcon(), 27, 24 + 12);
    PlaceIcon(c, PasteIcon(), 48 + 27, 24 + 12);
    PlaceIcon(c, BurstIcon(), 96 + 27, 24 + 12);
    PlaceIcon(c, WaveIcon(), 24, 48 + 12);
    // The spare button opens the help page.
    PlaceIcon(c, Scale2x(TextPicture("?", kYellow, true)), 48 + 24, 48 + 12);
    DrawTextCentred(c, 96 + 1, 46, 48 + 3, "SAVE", TextStyle{kWhite, kButtonDark});
    DrawTextCentred(c, 96 + 1, 46, 48 + 12, "END", TextStyle{kWhite, kButtonDark});
    return c;
}

Canvas DrawOkSheet() {
    Canvas c(48, 24);
    ButtonFace(c, 0, 0);
    Canvas t = TextPicture("OK", kGreen, true, 2);
    Canvas big = Scale2x(t);
    Outline(big, kInk);
    Stamp(c, (48 - big.width) / 2, 2, big);
    return c;
}

Canvas DrawCheckSheet() {
    Canvas c(32, 64);
    for (int b = 0; b < 2; ++b) {
        const int y = 32 * b;
        FillRect(c, 0, y, 32, 32, kButton);
        HLine(c, 0, y, 32, kButtonLight);
        VLine(c, 0, y, 32, kButtonLight);
        HLine(c, 1, y + 30, 31, kButtonDark);
        VLine(c, 30, y + 1, 30, kButtonDark);
        HLine(c, 0, y + 31, 32, kInk);
        VLine(c, 31, y, 32, kInk);
        // The slot the check mark lands in (10x7 at the top-left corner).
        FillRect(c, 0, y, 11, 8, kWell);
        HLine(c, 0, y + 7, 11, kButtonLight);
        VLine(c, 10, y, 8, kButtonLight);
    }
    // Loop: a circle of arrows and the word.
    {
        Canvas i(22, 14);
        RingEllipse(i, 11, 7, 8, 5.5, 2, kMint);
        FillRect(i, 9, 0, 4, 4, 0);
        FillPolygon(i, {12, -0.5, 16, 2.5, 12, 5.5}, kMint);
        Outline(i, kInk);
        Stamp(c, 9, 5, i);
        DrawTextCentred(c, 0, 31, 21, "LOOP", TextStyle{kWhite, kButtonDark});
    }
    DrawTextCentred(c, 0, 31, 32 + 11, "LOW", TextStyle{kWhite, kButtonDark});
    DrawTextCentred(c, 0, 31, 32 + 21, "SPEC", TextStyle{kWhite, kButtonDark});
    return c;
}

Canvas DrawMsgSheet() {
    Canvas c(128, 32);
    const TextStyle label{kText};
    DrawText(c, 1, 5, "Waveform", label);
    DrawText(c, 57, 5, "Note icon", label);
    DrawText(c, 1, 21, "Envelope", label);
    return c;
}

}  // namespace artgen
