/*
 * Keeps the totals of a run and formats its outcomes as JSON, one object to a line. Image and
 * summary lines pass through the same helper, so they end alike and a reader can split the stream
 * at line feeds. The bytes are returned, and writing them is left to the caller.
 */
#include "app/JsonLog.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
QString statusName(ImageOutcome::Status status)
{
    switch (status) {
    case ImageOutcome::Status::Ok:
        return QStringLiteral("ok");
    case ImageOutcome::Status::Skipped:
        return QStringLiteral("skipped");
    case ImageOutcome::Status::Error:
        break;
    }
    return QStringLiteral("error");
}

QJsonValue dimension(const QSize &size, bool width)
{
    // A default QSize is -1 by -1, so an unknown size becomes null and not a negative number.
    if (!size.isValid())
        return QJsonValue::Null;
    return width ? size.width() : size.height();
}

QByteArray line(const QJsonObject &object)
{
    // The compact form has no line breaks of its own and escapes those inside strings, so one
    // object stays on one line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}
}  // namespace

// Each outcome raises images and one of the three counters, so images equals their sum. The time
// is not added up here; the caller sets it.
void RunSummary::add(const ImageOutcome &report)
{
    ++images;
    switch (report.status) {
    case ImageOutcome::Status::Ok:
        ++ok;
        break;
    case ImageOutcome::Status::Skipped:
        ++skipped;
        break;
    case ImageOutcome::Status::Error:
        ++errors;
        break;
    }
    bytesIn += report.bytesIn;
    bytesOut += report.bytesOut;
}

QByteArray imageJsonLine(const ImageOutcome &r)
{
    // QJsonObject keeps its keys sorted, so the order written here is not the order in the output.
    return line(QJsonObject{
        {QStringLiteral("type"), QStringLiteral("image")},
        {QStringLiteral("source"), r.source},
        {QStringLiteral("output"), r.output},
        {QStringLiteral("status"), statusName(r.status)},
        {QStringLiteral("reason"), r.reason},
        {QStringLiteral("bytes_in"), r.bytesIn},
        {QStringLiteral("bytes_out"), r.bytesOut},
        {QStringLiteral("width_in"), dimension(r.sizeIn, true)},
        {QStringLiteral("height_in"), dimension(r.sizeIn, false)},
        {QStringLiteral("width_out"), dimension(r.sizeOut, true)},
        {QStringLiteral("height_out"), dimension(r.sizeOut, false)},
        {QStringLiteral("milliseconds"), r.milliseconds},
    });
}

QByteArray summaryJsonLine(const RunSummary &s, bool dryRun)
{
    return line(QJsonObject{
        {QStringLiteral("type"), QStringLiteral("summary")},
        {QStringLiteral("dry_run"), dryRun},
        {QStringLiteral("images"), s.images},
        {QStringLiteral("ok"), s.ok},
        {QStringLiteral("skipped"), s.skipped},
        {QStringLiteral("errors"), s.errors},
        {QStringLiteral("bytes_in"), s.bytesIn},
        {QStringLiteral("bytes_out"), s.bytesOut},
        {QStringLiteral("milliseconds"), s.milliseconds},
    });
}
