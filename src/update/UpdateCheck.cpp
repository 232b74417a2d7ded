#include "update/UpdateCheck.h"

#include "storage/SettingsFile.h"
#include "support/IniFile.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

QUrl defaultMakerSite()
{
    return QUrl(QStringLiteral("https://www.orvendale.com/"));
}

QUrl makerSiteFromSettings()
{
    const IniFile ini(settingsFilePath());
    const QUrl url(ini.readString(QStringLiteral("Update"), QStringLiteral("Url"), QString()));
    const bool usable = url.isValid() &&
                        (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https")) &&
                        !url.host().isEmpty();
    return usable ? url : defaultMakerSite();
}

QUrl updateInfoUrl(const QUrl &site)
{
    QUrl url = site;
    url.setPath(QStringLiteral("/upd_zephrane.ini"));
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

std::optional<QString> newerVersion(const QByteArray &body, int major, int minor)
{
    if (body.isEmpty() || body.size() > 5)
        return std::nullopt;
    const QString text = QString::fromLatin1(body);
    static const QRegularExpression form(QStringLiteral("^([0-9]+)\\.([0-9]+)$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int publishedMajor = m.captured(1).toInt();
    const int publishedMinor = m.captured(2).toInt();
    const bool newer = publishedMajor > major || (publishedMajor == major && publishedMinor > minor);
    return newer ? std::optional<QString>(text) : std::nullopt;
}

QString updateQuestionText(const QString &version)
{
    return QStringLiteral("A new version is available: ") + version +
           QStringLiteral("\r\rDo you want to visit the download page now?");
}

UpdateCheck::UpdateCheck(QUrl site, QObject *parent)
    : QObject(parent), m_site(std::move(site)), m_network(new QNetworkAccessManager(this))
{
}

void UpdateCheck::start()
{
    QNetworkRequest request(updateInfoUrl(m_site));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("WebData"));
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setTransferTimeout(15000);
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // Only the first few bytes matter; a longer body is not an update info.
        const QByteArray body = reply->read(6);
        if (reply->error() == QNetworkReply::NoError) {
            if (const auto version = newerVersion(body))
                emit updateAvailable(*version);
        }
        emit finished();
    });
}
