#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;

// The program's own version.
inline constexpr int kVersionMajor = 8;
inline constexpr int kVersionMinor = 0;

// The maker's web site: its home page, and the update-info file at
// "/upd_zephrane.ini" on it. A setting ([Update] Url in the settings file);
// this is its default.
QUrl defaultMakerSite();
QUrl makerSiteFromSettings();
QUrl updateInfoUrl(const QUrl &site);

// The published version when the update-info body names one newer than this
// program: at most 5 characters, "major.minor" in decimal, nothing else.
std::optional<QString> newerVersion(const QByteArray &body, int major = kVersionMajor,
                                    int minor = kVersionMinor);

// The text of the question shown when a newer version exists.
QString updateQuestionText(const QString &version);

// Fetches the update-info file once, in the background. Every failure is
// silent; updateAvailable is emitted only for a newer version.
class UpdateCheck : public QObject {
    Q_OBJECT
public:
    explicit UpdateCheck(QUrl site, QObject *parent = nullptr);
    void start();

signals:
    void updateAvailable(const QString &version);
    void finished();

private:
    QUrl m_site;
    QNetworkAccessManager *m_network = nullptr;
};
