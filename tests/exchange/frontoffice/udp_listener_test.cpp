/*
 * Sends real datagrams to a UdpListener on the loopback address and checks that it counts and
 * discards them while staying bound, and that a port already in use is reported once through the
 * callback. Binding happens in the constructor, so isBound() can be asked straight away.
 */
#include "exchange/frontoffice/UdpListener.h"

#include "exchange/frontoffice/EventWait.h"

#include <QUdpSocket>
#include <gtest/gtest.h>

namespace VELMORA_TEST_FILE {

using velmora::PortFailure;
using velmora::UdpListener;
using velmora::test::waitUntil;

TEST(UdpListener, DropsDatagramsOfAnySize)
{
    QStringList reports;
    UdpListener listener(0, [&](const PortFailure& f) { reports << f.message; });
    ASSERT_TRUE(listener.isBound());
    ASSERT_NE(listener.port(), 0);

    QUdpSocket sender;
    const auto port = static_cast<quint16>(listener.port());
    // A datagram of 0 bytes is still a datagram and has to be counted; 65000 is close to the 65507
    // bytes that UDP over IPv4 can carry.
    for (const qsizetype size : {qsizetype(0), qsizetype(1), qsizetype(65000)})
        ASSERT_EQ(sender.writeDatagram(QByteArray(size, 'u'), QHostAddress::LocalHost, port), size);
    EXPECT_TRUE(waitUntil([&] { return listener.datagramsDropped() == 3; }));

    // Shows that the listener still reads after the empty and the large datagram.
    ASSERT_EQ(sender.writeDatagram(QByteArray("after"), QHostAddress::LocalHost, port), 5);
    EXPECT_TRUE(waitUntil([&] { return listener.datagramsDropped() == 4; }));
    EXPECT_TRUE(listener.isBound());
    EXPECT_TRUE(reports.isEmpty());
}

TEST(UdpListener, ReportsATakenPort)
{
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::Any, 0));
    const int taken = holder.localPort();

    QStringList reports;
    UdpListener listener(taken, [&](const PortFailure& f) { reports << f.message; });
    EXPECT_FALSE(listener.isBound());
    // An unbound listener gives 0, not the port it was asked for.
    EXPECT_EQ(listener.port(), 0);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0], QStringLiteral("UDP dinleyicisi %1 portunda açılamadı: "
                                         "port başka bir program tarafından kullanılıyor.").arg(taken));
}

} // namespace
