/*
 * Tests which version texts count as an update and what a check announces for real HTTP replies.
 * LocalServer sends one canned reply, and check() runs an UpdateCheck against its address and
 * returns the versions announced. Server and client share one thread, so neither gets on unless
 * the event loop is being run. A failed fetch therefore has to show as an empty list together with
 * the finished signal, not as a timeout.
 */
#include "update/UpdateCheck.h"

#include "TestPrinters.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

TEST(UpdateCheck, OnlyANewerMajorDotMinorCounts)
{
    // Parts are compared as numbers, not as a decimal fraction: 8.10 is minor version ten.
    for (const char *yes : {"8.1", "9.0", "10.0", "8.10", "99.99"})
        EXPECT_EQ(newerVersion(yes), std::optional<QString>(QString::fromLatin1(yes))) << yes;
    // 8.0, 7.9 and 8.00 are well formed but not newer. The others break the form, even where the
    // number would be newer, as with a line end after 8.1 or three digits in 100.00. The byte
    // order mark is a literal of its own because a hex escape takes in every hex digit that
    // follows, and would swallow the 9.
    for (const char *no :
         {"8.0", "7.9", "8.00", "8.1\r\n", "8.0.1", "8", "", ".1", "8.", "+9.0", " 9.0", "100.00", "9,0",
          "\xEF\xBB\xBF"
          "9.0"})
        EXPECT_FALSE(newerVersion(no).has_value()) << no;
}

TEST(UpdateCheck, QuestionText)
{
    EXPECT_EQ(updateQuestionText("8.1"),
              "A new version is available: 8.1\n\nDo you want to visit the download page now?");
    // Host and port stay, while the path and the query of the site are replaced.
    EXPECT_EQ(updateInfoUrl(QUrl("http://127.0.0.1:8080/some/page?x=1")).toString(),
              "http://127.0.0.1:8080/upd_zephrane.ini");
}

namespace {
// A one-shot HTTP server on 127.0.0.1 that answers every request with `response`
// and records the request it saw.
struct LocalServer {
    QTcpServer server;
    QByteArray request;

    // The handlers run after the constructor has returned, so they hold their own copy of the
    // response.
    explicit LocalServer(const QByteArray &response)
    {
        // With no port given the system picks a free one, which url() reads back.
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this, response] {
            QTcpSocket *socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, [this, socket, response] {
                // A request may arrive in pieces, so they are gathered until the blank line that
                // ends the headers; a GET has nothing after it.
                request += socket->readAll();
                if (request.contains("\r\n\r\n")) {
                    socket->write(response);
                    // Closes only after the pending bytes are written, so the reply is not cut
                    // off.
                    socket->disconnectFromHost();
                }
            });
        });
    }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort())); }
};

// Runs one check; returns the versions announced.
QStringList check(const QUrl &site)
{
    UpdateCheck check(site);
    QStringList announced;
    bool done = false;
    // Connected before start(), so that no signal can be missed.
    QObject::connect(&check, &UpdateCheck::updateAvailable, [&](const QString &v) { announced << v; });
    QObject::connect(&check, &UpdateCheck::finished, [&] { done = true; });
    check.start();
    QElapsedTimer timer;
    timer.start();
    // The limit turns a check that does not finish into a failed expectation instead of a hang.
    while (!done && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(done);
    return announced;
}

QByteArray httpResponse(const char *status, const QByteArray &body)
{
    return QByteArray("HTTP/1.1 ") + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}
}  // namespace

TEST(UpdateCheck, FetchesFromTheSiteAndStaysSilentOnFailure)
{
    LocalServer newer(httpResponse("200 OK", "8.1"));
    EXPECT_EQ(check(newer.url()), QStringList{"8.1"});
    EXPECT_TRUE(newer.request.startsWith("GET /upd_zephrane.ini HTTP/1.1"));
    EXPECT_TRUE(newer.request.contains("User-Agent: WebData"));

    LocalServer same(httpResponse("200 OK", "8.0"));
    EXPECT_TRUE(check(same.url()).isEmpty());
    // The body alone would announce 9.0, so the empty result shows that the status counts.
    LocalServer missing(httpResponse("404 Not Found", "9.0"));
    EXPECT_TRUE(check(missing.url()).isEmpty());
    LocalServer empty(httpResponse("200 OK", ""));
    EXPECT_TRUE(check(empty.url()).isEmpty());
    LocalServer longer(httpResponse("200 OK", "9.0\r\n"));
    EXPECT_TRUE(check(longer.url()).isEmpty());

    // Listening first gets a port number that was free, and closing it makes a connection there
    // fail.
    QTcpServer closed;  // a port nobody listens on any more
    closed.listen(QHostAddress::LocalHost);
    const QUrl gone(QStringLiteral("http://127.0.0.1:%1/").arg(closed.serverPort()));
    closed.close();
    EXPECT_TRUE(check(gone).isEmpty());
}

// A server that never ends its reply: the check takes what it needs, stops
// the transfer and finishes, instead of growing with the stream.
TEST(UpdateCheck, EndlessReplyIsCutShort)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    qint64 sent = 0;
    bool disconnected = false;
    QObject::connect(&server, &QTcpServer::newConnection, [&] {
        QTcpSocket *socket = server.nextPendingConnection();
        QObject::connect(socket, &QTcpSocket::disconnected, [&] { disconnected = true; });
        QObject::connect(socket, &QTcpSocket::readyRead, [&, socket] {
            socket->readAll();
            // Without a Content-Length the body lasts until the connection closes, so the client
            // cannot know that 8.1 might be all.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n8.1");
            // Then more, whenever the last block has gone out.
            QObject::connect(socket, &QTcpSocket::bytesWritten, [&, socket] {
                // The next 64 KiB wait until the last have left, so the server's own buffer does
                // not grow.
                if (socket->bytesToWrite() == 0 && socket->state() == QAbstractSocket::ConnectedState)
                    sent += socket->write(QByteArray(64 * 1024, 'x'));
            });
        });
    });
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(check(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(server.serverPort()))).isEmpty());
    // Half the time limit in check(), so a finish that comes just before that limit fails too.
    EXPECT_LT(timer.elapsed(), 5000);
    // The server's socket learns of the cut only through the event loop, which check() no longer
    // runs.
    while (!disconnected && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(disconnected) << sent << " bytes sent";
}
