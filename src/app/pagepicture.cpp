// SPDX-License-Identifier: GPL-3.0-or-later
// Decoding a page with QImageReader: size check first, scaled while decoding, opaque result.
#include "pagepicture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

namespace {

// Transparent parts show the paper, and the view's blit stays a plain copy.
QImage Opaque(QImage image)
{
    if (!image.hasAlphaChannel())
        return image.format() == QImage::Format_RGB32 ? image : image.convertToFormat(QImage::Format_RGB32);
    QImage page(image.size(), QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(0, 0, image);
    painter.end();
    return page;
}

} // namespace

DecodedPage DecodePage(const std::string& bytes, const PageTarget& target)
{
    DecodedPage page;
    page.target = target;
    QByteArray data = QByteArray::fromRawData(bytes.data(), qsizetype(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(true);

    const QSize stored = reader.size();
    if (stored.isValid() && (stored.isEmpty() || qint64(stored.width()) * stored.height() > kMostPagePixels))
        return page;
    // The reader scales the picture as it was stored, before turning it as its EXIF data says.
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    if (stored.isValid()) {
        page.original = turned ? stored.transposed() : stored;
        const QSize scaled = ScaledPageSize(page.original, target);
        reader.setScaledSize(turned ? scaled.transposed() : scaled);
    }
    QImage image = reader.read();
    if (image.isNull())
        return page;
    if (!stored.isValid()) {
        // No size in the header: the picture was read whole and is scaled now.
        page.original = image.size();
        const QSize scaled = ScaledPageSize(page.original, target);
        if (scaled != image.size())
            image = image.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    page.image = Opaque(std::move(image));
    page.image.setDevicePixelRatio(target.dpr);
    return page;
}
