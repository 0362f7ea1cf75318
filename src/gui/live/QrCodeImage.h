#pragma once

#include <QImage>
#include <QString>

// A QR code of the text (UTF-8, medium error correction), black on white with its four-module
// quiet zone, each module the given number of pixels; a null image when the text cannot be
// encoded.
QImage qrCodeImage(const QString &text, int modulePixels = 4);
