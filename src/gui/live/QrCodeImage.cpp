/*
 * Encodes text as a QR code with libqrencode and paints it, black on white, into a scaled
 * monochrome image with a four-module border.
 */
#include "QrCodeImage.h"

#include <qrencode.h>

#include <memory>

QImage qrCodeImage(const QString &text, int modulePixels)
{
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets libqrencode pick the smallest size that fits; the unique_ptr frees the code
    // on every return.
    const std::unique_ptr<QRcode, decltype(&QRcode_free)> code(
        QRcode_encodeData(int(bytes.size()), reinterpret_cast<const unsigned char *>(bytes.constData()), 0,
                          QR_ECLEVEL_M),
        &QRcode_free);
    if (!code || modulePixels < 1)
        return {};
    constexpr int QuietZone = 4;
    const int modules = code->width + 2 * QuietZone;
    QImage image(modules, modules, QImage::Format_Mono);
    image.setColor(0, qRgb(255, 255, 255));
    image.setColor(1, qRgb(0, 0, 0));
    image.fill(0);
    for (int y = 0; y < code->width; ++y)
        for (int x = 0; x < code->width; ++x)
            if (code->data[y * code->width + x] & 1) // the low bit is the module's colour
                image.setPixel(x + QuietZone, y + QuietZone, 1);
    // For example, a 21-module code becomes 29 modules, or 116 pixels at 4 pixels each.
    return image.scaled(modules * modulePixels, modules * modulePixels);
}
