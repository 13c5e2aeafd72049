/*
 * Paints a value as a bar code image. symbology turns the design's type name into a libzint
 * constant, draw has libzint encode the value and then paints the resulting vector shapes with
 * QPainter in the library's own units, scaled to the image. Failures are painted into the image
 * with their reason, so a caller gets a picture back and no error code. valueText chooses the text
 * to encode, but draw works only on the value it is handed.
 */
#include "platform/report/BarcodeObject.h"

#include <QPainter>
#include <QPolygonF>

#include <zint.h>

#include <cmath>
#include <memory>

namespace velmora::report {

namespace {

// The symbol is allocated by the C library and has to go back through ZBarcode_Delete, which also
// frees its vector; the unique_ptr in draw does this on each early return too.
struct SymbolDeleter {
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};

void drawError(QImage& image, const QString& reason)
{
    QPainter painter(&image);
    painter.setPen(QPen(Qt::red, 1));
    // The half-pixel inset keeps the one-pixel outline inside the image: at a width of 100 it runs
    // from 0.5 to 99.5.
    const QRectF r(0.5, 0.5, image.width() - 1, image.height() - 1);
    painter.drawRect(r);
    painter.drawLine(r.topLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomLeft());
    painter.setPen(Qt::black);
    painter.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, reason);
}

} // namespace

QString BarcodeObject::barType() const
{
    // The default depends on the element, so a design that leaves BarType out still gets a 2D code
    // for a 2D object.
    const bool twoD = elementName().compare(QLatin1String("TfrxBarcode2DView"), Qt::CaseInsensitive) == 0;
    return attribute(QStringLiteral("BarType"), twoD ? QStringLiteral("bcCodeQR") : QStringLiteral("bcCode39"));
}

// Several names may share a constant: the three Code 128 variants leave the choice of character
// set to libzint, and EAN-8 and EAN-13 are told apart by the number of digits.
int BarcodeObject::symbology(const QString& barType)
{
    static const struct {
        const char* name;
        int symbology;
    } kTypes[] = {
        {"bcCode39", BARCODE_CODE39},
        {"bcCode39Extended", BARCODE_EXCODE39},
        {"bcCode128", BARCODE_CODE128},
        {"bcCode128A", BARCODE_CODE128},
        {"bcCode128B", BARCODE_CODE128},
        {"bcCode128C", BARCODE_CODE128},
        {"bcCodeEAN128", BARCODE_GS1_128},
        {"bcCodeEAN8", BARCODE_EANX},
        {"bcCodeEAN13", BARCODE_EANX},
        {"bcCodeUPC_A", BARCODE_UPCA},
        {"bcCodeUPC_E0", BARCODE_UPCE},
        {"bcCodeUPC_E1", BARCODE_UPCE},
        {"bcCode_2_5_interleaved", BARCODE_C25INTER},
        {"bcCodeCodabar", BARCODE_CODABAR},
        {"bcCode93", BARCODE_CODE93},
        {"bcCode93Extended", BARCODE_CODE93},
        {"bcCodeMSI", BARCODE_MSI_PLESSEY},
        {"bcCodePostNet", BARCODE_POSTNET},
        {"bcCodeQR", BARCODE_QRCODE},
        {"bcCodePDF417", BARCODE_PDF417},
        {"bcCodeDataMatrix", BARCODE_DATAMATRIX},
        {"bcCodeAztec", BARCODE_AZTEC},
        {"bcCodeMaxiCode", BARCODE_MAXICODE},
    };
    for (const auto& t : kTypes) {
        if (barType.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return t.symbology;
    }
    return 0;
}

QString BarcodeObject::valueText() const
{
    // An empty bound value is treated like no binding: the object's own text is used.
    const QString bound = boundValueText();
    return bound.isEmpty() ? text() : bound;
}

QImage BarcodeObject::draw(const QString& value, const QSizeF& size, double scale) const
{
    // At least one pixel each way, since QPainter cannot paint on a null image; 200 by 50 at scale
    // 3 gives 600 by 150.
    QImage image(QSize(std::max(1, qRound(size.width() * scale)), std::max(1, qRound(size.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    const int code = symbology(barType());
    if (code == 0) {
        drawError(image, QStringLiteral("Bilinmeyen barkod türü: ") + barType());
        return image;
    }
    // An empty value leaves a plain white image, not an error. The type is checked first, so an
    // unknown one shows even then.
    if (value.isEmpty())
        return image;
    std::unique_ptr<zint_symbol, SymbolDeleter> symbol(ZBarcode_Create());
    if (!symbol) {
        drawError(image, QStringLiteral("Barkod oluşturulamadı"));
        return image;
    }
    symbol->symbology = code;
    symbol->show_hrt = showText() ? 1 : 0;
    symbol->input_mode = UNICODE_MODE;
    const QByteArray data = value.toUtf8();
    // The length is in bytes, not characters, and the UTF-8 data matches UNICODE_MODE set above:
    // "ç" counts as 2.
    const int result = ZBarcode_Encode_and_Buffer_Vector(symbol.get(), reinterpret_cast<const unsigned char*>(data.constData()),
                                                         int(data.size()), 0);
    // Results below ZINT_ERROR are warnings: the symbol exists and is painted all the same.
    if (result >= ZINT_ERROR || !symbol->vector) {
        drawError(image, QString::fromLatin1(symbol->errtxt));
        return image;
    }
    const zint_vector& v = *symbol->vector;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const double sx = image.width() / double(v.width);
    const double sy = image.height() / double(v.height);
    // 2D codes keep their squares square; bars stretch to the object.
    const bool twoD = code == BARCODE_QRCODE || code == BARCODE_DATAMATRIX || code == BARCODE_AZTEC
                      || code == BARCODE_MAXICODE || code == BARCODE_PDF417;
    double kx = sx;
    double ky = sy;
    double ox = 0;
    double oy = 0;
    if (twoD) {
        // The smaller scale fits both ways and the spare room is halved: a 50 by 50 symbol in a
        // 300 by 200 image gets scale 4 and starts 50 pixels from the left.
        kx = ky = std::min(sx, sy);
        ox = (image.width() - v.width * kx) / 2;
        oy = (image.height() - v.height * ky) / 2;
    }
    // Translating before scaling keeps the offsets in image pixels; the other way round they would
    // be multiplied by the scale.
    painter.translate(ox, oy);
    painter.scale(kx, ky);
    painter.setPen(Qt::NoPen);
    for (const zint_vector_rect* r = v.rectangles; r; r = r->next) {
        painter.setBrush(r->colour > 0 ? Qt::white : Qt::black);
        painter.drawRect(QRectF(r->x, r->y, r->width, r->height));
    }
    painter.setBrush(Qt::black);
    for (const zint_vector_hexagon* h = v.hexagons; h; h = h->next) {
        QPolygonF hexagon;
        for (int i = 0; i < 6; ++i) {
            // Corners are 60 degrees apart starting at 30, so without rotation one points straight
            // up and one straight down.
            const double a = (M_PI / 3) * i + M_PI / 6 + h->rotation * M_PI / 180;
            hexagon << QPointF(h->x + h->diameter / 2 * std::cos(a), h->y + h->diameter / 2 * std::sin(a));
        }
        painter.drawPolygon(hexagon);
    }
    for (const zint_vector_circle* c = v.circles; c; c = c->next) {
        const QColor colour = c->colour ? Qt::white : Qt::black;
        // A circle with a width is a ring, drawn by the pen alone; one without is a filled disc.
        // Both branches set pen and brush, as the previous circle may have left either.
        if (c->width > 0) {
            painter.setBrush(Qt::NoBrush);
            painter.setPen(QPen(colour, c->width));
        } else {
            painter.setBrush(colour);
            painter.setPen(Qt::NoPen);
        }
        painter.drawEllipse(QPointF(c->x, c->y), c->diameter / 2, c->diameter / 2);
    }
    // Text is drawn with the pen, which the shapes above may have left switched off.
    painter.setPen(Qt::black);
    for (const zint_vector_string* s = v.strings; s; s = s->next) {
        QFont font(QStringLiteral("Arial"));
        // The size is in the symbol's units, as the painter's scale applies to text as well;
        // setPixelSize takes only whole numbers above zero.
        font.setPixelSize(std::max(1, int(std::lround(s->fsize))));
        painter.setFont(font);
        const QString text = QString::fromUtf8(reinterpret_cast<const char*>(s->text), s->length);
        const double width = s->width > 0 ? s->width : painter.fontMetrics().horizontalAdvance(text);
        // x is the left edge, the right edge or the middle of the text: for x 50 and width 20 the
        // box starts at 50, 30 or 40.
        const double left = s->halign == 1 ? s->x : s->halign == 2 ? s->x - width : s->x - width / 2;
        painter.drawText(QRectF(left, s->y - s->fsize, width, s->fsize * 1.2), Qt::AlignHCenter | Qt::AlignTop, text);
    }
    return image;
}

} // namespace velmora::report
