#pragma once

namespace core {

// A colour as the event data carries it: red, green, blue. The engine holds colours as data
// (a row's state is partly its colour), so it cannot use QColor, which lives in Qt Gui.
struct Colour
{
    int red = 255;
    int green = 255;
    int blue = 255;

    friend bool operator==(const Colour &a, const Colour &b)
    {
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }
    friend bool operator!=(const Colour &a, const Colour &b) { return !(a == b); }
};

} // namespace core
