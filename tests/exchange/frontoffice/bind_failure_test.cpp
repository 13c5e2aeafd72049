/*
 * Checks the texts for a port that could not be opened: bindFailure() takes the name of what was
 * being opened, the port, the socket error and an error text, while invalidPort() needs just the
 * name and the number. Both give a PortFailure with a full message and a shorter brief, and the
 * table compares the two word for word.
 */
#include "exchange/frontoffice/BindFailure.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

TEST(BindFailure, TheWholeTextAndTheShortOneSayWhatFailedAndWhy)
{
    // A known error code decides the reason by itself, so the "x" passed with AddressInUseError
    // appears nowhere. For another code the passed text is trimmed and used, and if it is empty
    // the code's number stands in, -1 for UnknownSocketError.
    const struct {
        const char* name;
        PortFailure failure;
        QString message;
        QString brief;
    } cases[] = {
        {"taken", bindFailure(QStringLiteral("UDP dinleyicisi"), 4150, QAbstractSocket::AddressInUseError, QStringLiteral("x")),
         QStringLiteral("UDP dinleyicisi 4150 portunda açılamadı: port başka bir program tarafından kullanılıyor."),
         QStringLiteral("UDP dinleyicisi 4150 açılamadı: port kullanımda")},
        {"no access", bindFailure(QStringLiteral("Durum soketi"), 80, QAbstractSocket::SocketAccessError, QString()),
         QStringLiteral("Durum soketi 80 portunda açılamadı: bu porta erişim izni yok."),
         QStringLiteral("Durum soketi 80 açılamadı: erişim izni yok")},
        {"Qt's reason", bindFailure(QStringLiteral("UDP dinleyicisi"), 4150, QAbstractSocket::NetworkError, QStringLiteral(" Ağ yok ")),
         QStringLiteral("UDP dinleyicisi 4150 portunda açılamadı: Ağ yok"), QStringLiteral("UDP dinleyicisi 4150 açılamadı: Ağ yok")},
        {"no reason at all", bindFailure(QStringLiteral("UDP dinleyicisi"), 4150, QAbstractSocket::UnknownSocketError, QString()),
         QStringLiteral("UDP dinleyicisi 4150 portunda açılamadı: bilinmeyen hata (-1)"),
         QStringLiteral("UDP dinleyicisi 4150 açılamadı: bilinmeyen hata (-1)")},
        {"out of range", invalidPort(QStringLiteral("Durum soketi"), 70000),
         QStringLiteral("Durum soketi 70000 portunda açılamadı: geçersiz port numarası."),
         QStringLiteral("Durum soketi 70000 açılamadı: geçersiz port")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.failure.message, c.message);
        EXPECT_EQ(c.failure.brief, c.brief);
        // Trimmed first, so that a missing reason is also noticed when blanks follow the colon.
        EXPECT_FALSE(c.failure.message.trimmed().endsWith(QLatin1Char(':')));
    }
}

} // namespace
} // namespace velmora
