/*
 * Asks a web site for a short version file and signals when it names a release newer than the
 * running one. start() turns the site into the file's address, gathers the reply in a buffer
 * shared by two handlers, and lets newerVersion() judge the text once the transfer ends.
 * finished() is emitted after a success, an error or an early stop alike, so a caller can wait for
 * it alone.
 */
#include "update/UpdateCheck.h"

#include "storage/SettingsFile.h"
#include "support/IniFile.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <memory>

QUrl defaultMakerSite()
{
    return QUrl(QStringLiteral("https://www.orvendale.com/"));
}

QUrl makerSiteFromSettings()
{
    const IniFile ini(settingsFilePath());
    const QUrl url(ini.readString(QStringLiteral("Update"), QStringLiteral("Url"), QString()));
    // An unset value gives an empty, invalid QUrl and so the default; a bare word without a
    // scheme, or another scheme such as ftp, ends there too.
    const bool usable = url.isValid() &&
                        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
                        !url.host().isEmpty();
    return usable ? url : defaultMakerSite();
}

QUrl updateInfoUrl(const QUrl &site)
{
    // Scheme, host and port are kept, while a path, query or fragment in the setting is dropped.
    QUrl url = site;
    url.setPath(QStringLiteral("/upd_zephrane.ini"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

std::optional<QString> newerVersion(const QByteArray &body, int major, int minor)
{
    // Five characters leave at most three digits for one number ("123.4"), so toInt() below cannot
    // overflow.
    if (body.isEmpty() || body.size() > 5)
        return std::nullopt;
    const QString text = QString::fromLatin1(body);
    static const QRegularExpression form(QStringLiteral("^([0-9]+)\\.([0-9]+)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int publishedMajor = m.captured(1).toInt();
    const int publishedMinor = m.captured(2).toInt();
    // Compared as numbers, not text: 8.10 is newer than 8.9. Against 8.0, "8.1" passes while "8.0"
    // and "7.9" do not.
    const bool newer = publishedMajor > major || (publishedMajor == major && publishedMinor > minor);
    return newer ? std::optional<QString>(text) : std::nullopt;
}

QString updateQuestionText(const QString &version)
{
    return QCoreApplication::translate(
               "UpdateCheck", "A new version is available: %1\n\nDo you want to visit the download page now?")
        .arg(version);
}

UpdateCheck::UpdateCheck(QUrl site, QObject *parent)
    : QObject(parent), m_site(std::move(site)), m_network(new QNetworkAccessManager(this))
{
}

void UpdateCheck::start()
{
    QNetworkRequest request(updateInfoUrl(m_site));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("WebData"));
    // A cached copy could go on naming an old version, so the cache is neither read nor written.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(15000);
    QNetworkReply *reply = m_network->get(request);
    // A server that never ends its reply must not make the program grow:
    // at most 64 KB are taken, and once the body is longer than a version
    // can be, the answer is known and the transfer stops.
    constexpr qint64 kMaxReplyBytes = 64 * 1024;
    constexpr qsizetype kMaxVersionBytes = 5;
    reply->setReadBufferSize(kMaxReplyBytes);
    auto body = std::make_shared<QByteArray>();
    // Returns true once the body cannot be a version any more, which the sixth byte settles.
    const auto take = [reply, body] {
        if (reply->isOpen())
            body->append(reply->read(kMaxReplyBytes - body->size()));
        return body->size() > kMaxVersionBytes || body->size() >= kMaxReplyBytes;
    };
    connect(reply, &QNetworkReply::readyRead, this, [reply, take] {
        if (take() && reply->isRunning())
            reply->abort();
    });
    // abort() also leads here, but with an error set, so a cut-off body is never parsed. The
    // take() below collects bytes that no readyRead handler has read yet.
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, take] {
        reply->deleteLater();
        take();
        if (reply->error() == QNetworkReply::NoError) {
            if (const auto version = newerVersion(*body))
                emit updateAvailable(*version);
        }
        emit finished();
    });
}
