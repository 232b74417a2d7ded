/*
 * Turns WMF and EMF bytes into SVG text by driving libwmf and libemf2svg, and works out a WMF's
 * display size. Both WMF functions share one path: start a session, open the bytes and scan them,
 * then ask for the size or play the records into an SVG stream. The EMF path is a single library
 * call. Results are copied into a QByteArray before the library's buffer goes, and failures
 * surface as ImageError.
 */
#include "engine/codecs/MetafileToSvg.h"

#include "engine/ImageError.h"
#include "engine/codecs/MetafileHeader.h"

#include <cstdlib>
#include <emf2svg.h>
#include <libwmf/api.h>
#include <libwmf/svg.h>

namespace {

// Owns a libwmf session; destroying it frees everything libwmf allocated.
class WmfSession {
public:
    WmfSession()
    {
        wmfAPI_Options options{};
        options.function = wmf_svg_function;
        const unsigned long flags =
            WMF_OPT_FUNCTION | WMF_OPT_IGNORE_NONFATAL | WMF_OPT_NO_ERROR | WMF_OPT_NO_DEBUG;
        if (wmf_api_create(&m_api, flags, &options) != wmf_E_None) {
            // The destructor does not run for an object whose constructor throws, so a partly
            // built session is freed here.
            if (m_api)
                wmf_api_destroy(m_api);
            m_api = nullptr;
            throw ImageError(QStringLiteral("WMF: cannot start libwmf (are its fonts installed?)"));
        }
    }
    ~WmfSession()
    {
        if (m_api)
            wmf_api_destroy(m_api);
    }
    WmfSession(const WmfSession &) = delete;
    WmfSession &operator=(const WmfSession &) = delete;
    wmfAPI *api() const { return m_api; }
    void check(wmf_error_t status, const char *step) const
    {
        // The session's own error field counts as well as the returned status, so a call that
        // reports success still fails once the session has recorded an error.
        if (status != wmf_E_None || m_api->err != wmf_E_None)
            throw ImageError(QStringLiteral("WMF: the file is damaged (%1 failed)").arg(QLatin1String(step)));
    }

private:
    wmfAPI *m_api = nullptr;
};

// Opens bytes (which must outlive the session) and scans the records.
wmfD_Rect openAndScan(const WmfSession &session, QByteArray &bytes)
{
    wmfAPI *api = session.api();
    // libwmf reads the buffer but takes a non-const pointer.
    session.check(wmf_mem_open(api, reinterpret_cast<unsigned char *>(bytes.data()), long(bytes.size())),
                  "open");
    wmfD_Rect bbox{};
    session.check(wmf_scan(api, 0, &bbox), "scan");
    return bbox;
}

QSize displaySize(const WmfSession &session)
{
    unsigned int width = 0, height = 0;
    session.check(wmf_display_size(session.api(), &width, &height, kMetafileDpi, kMetafileDpi), "size");
    // The upper bound keeps both values within int for the casts below.
    if (width == 0 || height == 0 || width > 1u << 30 || height > 1u << 30)
        throw ImageError(QStringLiteral("WMF: the picture has no size"));
    return QSize(int(width), int(height));
}

}  // namespace

QSize wmfDisplaySize(const QByteArray &data)
{
    WmfSession session;
    QByteArray bytes = data;
    openAndScan(session, bytes);
    return displaySize(session);
}

QByteArray wmfToSvg(const QByteArray &data, QSize &size)
{
    WmfSession session;
    wmfAPI *api = session.api();
    QByteArray bytes = data;
    wmfD_Rect bbox = openAndScan(session, bytes);
    if (!size.isValid())
        size = displaySize(session);
    wmf_svg_t *device = WMF_SVG_GetData(api);
    device->out = wmf_stream_create(api, nullptr);
    if (!device->out)
        throw ImageError(QStringLiteral("WMF: out of memory"));
    device->bbox = bbox;
    device->width = unsigned(size.width());
    device->height = unsigned(size.height());
    // Embedded bitmaps go into the SVG text, never into files beside it.
    device->flags |= WMF_SVG_INLINE_IMAGES;
    // The status is kept and not checked at once: the stream is closed first, which hands over its
    // text and detaches it from the device, and a failure is reported after that.
    const wmf_error_t played = wmf_play(api, 0, &bbox);
    char *text = nullptr;
    unsigned long length = 0;
    wmf_stream_destroy(api, device->out, &text, &length);
    device->out = nullptr;
    QByteArray svg = text ? QByteArray(text, qsizetype(length)) : QByteArray();
    // The memory stream's buffer comes from libwmf's allocator, freed with the session.
    session.check(played, "drawing");
    if (svg.isEmpty())
        throw ImageError(QStringLiteral("WMF: libwmf drew nothing"));
    return svg;
}

QByteArray emfToSvg(const QByteArray &data, QSize size)
{
    QByteArray bytes = data;
    generatorOptions options{};
    // A local array gives the options a writable char pointer, and it lives past the emf2svg call
    // that reads it.
    char noNamespace[] = "";
    options.nameSpace = noNamespace;
    options.verbose = false;
    options.emfplus = true;
    options.svgDelimiter = true;
    options.imgWidth = size.width();
    options.imgHeight = size.height();
    char *text = nullptr;
    size_t length = 0;
    const int ok = emf2svg(bytes.data(), size_t(bytes.size()), &text, &length, &options);
    // Copied before the buffer is released below. A null text gives an empty array, which the
    // check after it treats as a failure even when the library reports success.
    QByteArray svg = text ? QByteArray(text, qsizetype(length)) : QByteArray();
    std::free(text);
    if (!ok || svg.isEmpty())
        throw ImageError(QStringLiteral("EMF: the file is damaged (libemf2svg cannot read it)"));
    return svg;
}
