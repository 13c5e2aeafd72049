/*
 * Runs the HTTP client against a local server whose answers are set in advance and whose received
 * requests are recorded. A test sets an answer, makes a call, and checks the response or the
 * NetError it raises, then often what the server saw. A standing answer set with answer serves
 * until it is replaced, while answerNext queues one for a single request. Failed statuses,
 * redirects, cut bodies and transport faults must surface as NetError and not as a response.
 */
#include "platform/net/HttpClient.h"
#include "platform/net/NetError.h"
#include "support/net/FtpStandIn.h"
#include "support/net/HttpStandIn.h"

#include <gtest/gtest.h>

namespace velmora {
namespace VELMORA_TEST_FILE {

using test::HttpStandIn;

TEST(HttpClientTest, SendsItsHeadersAndKeepsCookiesBetweenRequests)
{
    HttpStandIn server;
    server.answer(200, "first", "text/plain", {"Set-Cookie: oturum=42; Path=/"});
    HttpClient client;
    const HttpResponse response
        = client.get(server.baseUrl() + QStringLiteral("/a?x=1"), {{"Accept", "text/html"}});
    EXPECT_EQ(response.status, 200);
    EXPECT_EQ(response.body, "first");
    server.answer(200, "second", "text/plain");
    EXPECT_EQ(client.get(server.baseUrl() + QStringLiteral("/b")).body, "second");

    const QList<HttpStandIn::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/a?x=1");
    EXPECT_EQ(requests[0].header("Accept"), "text/html");
    // The first request has no cookie yet; the second must return the pair from the first answer
    // without its Path attribute.
    EXPECT_EQ(requests[0].header("Cookie"), "");
    EXPECT_EQ(requests[1].header("Cookie"), "oturum=42");
}

TEST(HttpClientTest, PostAndGetCarryTheirBodyAndEachRequestTakesItsQueuedAnswer)
{
    HttpStandIn server;
    server.answerNext(200, "bir");
    server.answerNext(200, "iki");
    HttpClient client;
    const QByteArray form = HttpClient::formUrlEncoded(
        {{QStringLiteral("mesaj"), QStringLiteral("Şu a&b=c\r\n+")}, {QStringLiteral("user"), QStringLiteral("u")}});
    // The Ş becomes its two UTF-8 bytes C5 9E, the space a plus, and a real plus %2B so that the
    // two stay distinct. The & and = inside the value are escaped, as they would otherwise split
    // the field.
    EXPECT_EQ(form, "mesaj=%C5%9Eu+a%26b%3Dc%0D%0A%2B&user=u");
    EXPECT_EQ(client.post(server.baseUrl() + QStringLiteral("/p"), form, "application/x-www-form-urlencoded").body,
              "bir");
    const QByteArray document = "<a>ç</a>";
    EXPECT_EQ(client.getWithBody(server.baseUrl() + QStringLiteral("/g"), document, "text/xml").body, "iki");

    const QList<HttpStandIn::Request> requests = server.requests();
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[0].body, form);
    // Sending a body must not turn the request into a POST.
    EXPECT_EQ(requests[1].method, "GET");
    EXPECT_EQ(requests[1].target, "/g");
    EXPECT_EQ(requests[1].body, document);
}

TEST(HttpClientTest, AQueuedServerErrorOrAnAnswerPastTheTimeOutRaises)
{
    HttpStandIn server;
    // The queued 500 goes first and is used up by the post, so the later call meets this standing
    // 200 and can fail only through the delay.
    server.answer(200, "geç");
    server.answerNext(500, "hata");
    HttpClient client;
    EXPECT_THROW(client.post(server.baseUrl() + QStringLiteral("/"), "a=1", "application/x-www-form-urlencoded"),
                 NetError);
    // The answer takes 3000 ms against a limit of 200 ms, a gap wide enough for a slow test
    // machine.
    server.setDelayMs(3000);
    client.setTimeoutMs(200);
    EXPECT_THROW(client.getWithBody(server.baseUrl() + QStringLiteral("/"), "x", "text/xml"), NetError);
}

TEST(HttpClientTest, ErrorStatusClosedPortAndSilenceRaise)
{
    HttpStandIn server;
    HttpClient client;
    server.answer(503, "busy");
    try {
        client.get(server.baseUrl() + QStringLiteral("/"));
        ADD_FAILURE() << "503 accepted";
    } catch (const NetError& error) {
        // The HTTP status serves as the reply code; in the time-out case below it is 0, because no
        // status line arrived.
        EXPECT_EQ(error.replyCode(), 503);
    }

    EXPECT_THROW(client.get(QStringLiteral("http://127.0.0.1:%1/").arg(test::ClosedLocalPort())), NetError);

    server.answerNothing();
    client.setTimeoutMs(100);
    try {
        client.get(server.baseUrl() + QStringLiteral("/"));
        ADD_FAILURE() << "no time-out";
    } catch (const NetError& error) {
        EXPECT_EQ(error.replyCode(), 0);
    }
}

TEST(HttpClientTest, AnAnswerCutShortOrPastTheSizeLimitRaisesAndTheClientGoesOn)
{
    HttpStandIn server;
    HttpClient client;
    server.answerCut(200, QByteArray(5000, 'x'), 1000);
    try {
        client.get(server.baseUrl() + QStringLiteral("/"));
        ADD_FAILURE() << "a cut answer was taken whole";
    } catch (const NetError& error) {
        // curl reports this code when the body ends before the announced length, so a truncated
        // body is not mistaken for a short one.
        EXPECT_EQ(error.curlCode(), CURLE_PARTIAL_FILE) << error.message().toStdString();
    }

    // The limit is 1048576 bytes and the next answer is three times that, so the error below names
    // the limit.
    client.setMaximumBodyBytes(1024 * 1024);
    server.answer(200, QByteArray(3 * 1024 * 1024, 'y'));
    try {
        client.get(server.baseUrl() + QStringLiteral("/"));
        ADD_FAILURE() << "an answer past the limit was read";
    } catch (const NetError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Sunucunun yanıtı çok büyük (en çok 1048576 bayt alınır)"));
    }

    // Exactly the limit is still accepted, and by the same client that has just failed twice.
    server.answer(200, QByteArray(1024 * 1024, 'z'));
    EXPECT_EQ(client.get(server.baseUrl() + QStringLiteral("/")).body.size(), 1024 * 1024);
}

TEST(HttpClientTest, ARedirectIsAnErrorThatNamesTheNewAddressAndIsNotFollowed)
{
    HttpStandIn server;
    HttpClient client;
    for (const int status : {301, 302, 303, 307, 308}) {
        // The body looks like a usable answer, so a client that ignored the status would return
        // wrong text. The new address is on the same server, where a followed redirect would show
        // up among the requests.
        server.answer(status, "{\"translatedText\": \"yanlış\"}", "application/json",
                      {"Location: " + server.baseUrl().toUtf8() + "/baska"});
        try {
            const HttpResponse response = client.get(server.baseUrl() + QStringLiteral("/ilk"));
            ADD_FAILURE() << status << " taken as the answer: " << response.body.toStdString();
        } catch (const NetError& error) {
            EXPECT_EQ(error.replyCode(), status);
            // The text contains the server's status line and ends with the new address in
            // parentheses, enough to correct a configured address.
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Sunucu isteği başka bir adrese yönlendirdi: HTTP/1.1 %1")
                                                       .arg(status)))
                << error.message().toStdString();
            EXPECT_TRUE(error.message().endsWith(QStringLiteral("(%1/baska)").arg(server.baseUrl())))
                << error.message().toStdString();
        }
    }
    for (const HttpStandIn::Request& request : server.requests())
        EXPECT_EQ(request.target, "/ilk") << "followed";

    server.answer(200, "tamam", "text/plain");
    EXPECT_EQ(client.get(server.baseUrl() + QStringLiteral("/ilk")).body, "tamam");
}

TEST(HttpClientTest, AServerCertificateNoAuthorityVouchesForIsRefused)
{
    HttpStandIn server(HttpStandIn::Security::Tls);
    HttpClient client;
    try {
        client.get(server.baseUrl() + QStringLiteral("/"));
        ADD_FAILURE() << "the certificate was accepted";
    } catch (const NetError& error) {
        EXPECT_EQ(error.curlCode(), CURLE_PEER_FAILED_VERIFICATION) << error.message().toStdString();
    }
    // The handshake fails before the request is written, so neither the path nor the headers reach
    // the server.
    EXPECT_TRUE(server.requests().isEmpty());
}

TEST(HttpClientTest, RefusesSchemesOtherThanHttp)
{
    HttpClient client;
    // curl itself can read file addresses, so without this refusal a configured address could
    // return a local file.
    EXPECT_THROW(client.get(QStringLiteral("file:///etc/hostname")), NetError);
}

} // namespace
} // namespace velmora
