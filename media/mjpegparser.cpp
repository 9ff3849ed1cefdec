/*
 * Cuts a multipart/x-mixed-replace byte stream into frame bodies. boundaryFromContentType turns
 * the Content-Type header into the delimiter line ("--" plus boundary), which setDelimiter
 * installs; setDelimiter also resets all parse state. feed appends each chunk to m_buffer and
 * steps through it from m_pos by mode: Lines hands each header line to handleLine, Body takes
 * exactly Content-Length bytes, BodyToBoundary reads up to the next "\n" + delimiter, and SkipLine
 * drops the rest of an overlong line. A part that breaks a limit goes through rejectPart, which
 * ignores header lines until the next delimiter line opens a new part.
 */
#include "mjpegparser.h"

namespace {

const QByteArray kMultipart = QByteArrayLiteral("multipart/x-mixed-replace");
const QByteArray kDashes = QByteArrayLiteral("--");

bool isSpace(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

QByteArray MjpegParser::boundaryFromContentType(const QByteArray &contentType)
{
    const int semi = contentType.indexOf(';');
    // No ';' means no parameters, hence no boundary; a ';' at index 0 means there is no media type
    // at all.
    if (semi <= 0)
        return QByteArray();
    if (contentType.left(semi).trimmed().toLower() != kMultipart)
        return QByteArray();

    // Parameters are "name=value" or "name=\"quoted value\"" separated by ';'; a quoted value may hold ';'.
    int i = semi + 1;
    const int n = contentType.size();
    while (i < n) {
        while (i < n && (isSpace(contentType.at(i)) || contentType.at(i) == ';'))
            ++i;
        const int nameStart = i;
        while (i < n && contentType.at(i) != '=' && contentType.at(i) != ';')
            ++i;
        const QByteArray name = contentType.mid(nameStart, i - nameStart).trimmed().toLower();
        // A name without '=' (as in "foo; boundary=b") is skipped, and the loop resumes at the
        // separator.
        if (i >= n || contentType.at(i) == ';')
            continue;
        ++i; // '='
        while (i < n && isSpace(contentType.at(i)))
            ++i;
        QByteArray value;
        // Inside quotes a backslash takes the next byte literally: "a\"b" gives the value a"b.
        if (i < n && contentType.at(i) == '"') {
            ++i;
            while (i < n && contentType.at(i) != '"') {
                if (contentType.at(i) == '\\' && i + 1 < n)
                    ++i;
                value.append(contentType.at(i));
                ++i;
            }
            // With no closing quote, i passes n and the loop ends after this parameter.
            ++i; // closing quote
        } else {
            const int valueStart = i;
            while (i < n && contentType.at(i) != ';' && !isSpace(contentType.at(i)))
                ++i;
            value = contentType.mid(valueStart, i - valueStart);
        }
        while (i < n && contentType.at(i) != ';')
            ++i;
        if (name != "boundary")
            continue;
        if (value.isEmpty() || value.size() > MaxBoundary || value.contains('\r') || value.contains('\n'))
            return QByteArray();
        // boundary=frame gives "--frame", while boundary=--frame is kept as it is.
        return value.startsWith(kDashes) ? value : kDashes + value;
    }
    return QByteArray();
}

MjpegParser::MjpegParser(const QByteArray &delimiter)
{
    setDelimiter(delimiter);
}

void MjpegParser::setDelimiter(const QByteArray &delimiter)
{
    m_delimiter = delimiter;
    // The marker only matches a delimiter at the start of a line inside a body. With an empty
    // delimiter it stays empty, so a part without Content-Length is rejected instead of read to a
    // boundary.
    m_marker = delimiter.isEmpty() ? QByteArray() : QByteArrayLiteral("\n") + delimiter;
    reset();
}

void MjpegParser::reset()
{
    m_buffer.clear();
    m_pos = 0;
    m_body.clear();
    m_mode = Lines;
    m_partOpen = false;
    m_skipping = false;
    m_lengthBad = false;
    m_length = -1;
    m_headerLines = 0;
    m_out.clear();
}

bool MjpegParser::isDelimiterLine(const QByteArray &line) const
{
    if (m_delimiter.isEmpty())
        return false;
    // Some cameras announce "--b" and then write "----b", others the reverse; both start a part.
    return line.startsWith(m_delimiter) || (line.startsWith(kDashes) && line.mid(2).startsWith(m_delimiter));
}

qint64 MjpegParser::parseLength(const QByteArray &value)
{
    // Digits only: a sign, a hex prefix or trailing junk is a broken peer, not a length.
    if (value.isEmpty() || value.size() > 10)
        return -1;
    qint64 length = 0;
    for (char c : value) {
        if (c < '0' || c > '9')
            return -1;
        length = length * 10 + (c - '0');
    }
    // At most 10 digits keeps the value below 10^10, well within qint64; a length of zero is
    // refused too.
    if (length <= 0 || length > MaxFrameSize)
        return -1;
    return length;
}

void MjpegParser::openPart()
{
    m_partOpen = true;
    m_skipping = false;
    m_lengthBad = false;
    m_length = -1;
    m_headerLines = 0;
}

void MjpegParser::rejectPart()
{
    // A rejection is counted while a part's headers are open or its body is being read.
    if (m_partOpen || m_mode == Body || m_mode == BodyToBoundary)
        ++m_rejected;
    m_partOpen = false;
    // Header lines are ignored from here until a delimiter line calls openPart.
    m_skipping = true;
    m_lengthBad = false;
    m_length = -1;
    m_headerLines = 0;
    m_body.clear();
    m_mode = Lines;
}

void MjpegParser::handleLine(const QByteArray &line)
{
    if (isDelimiterLine(line)) {
        // "--b--" closes the stream; the next part, if any, starts with its own delimiter line.
        const int prefix = line.startsWith(m_delimiter) ? m_delimiter.size() : m_delimiter.size() + 2;
        if (line.mid(prefix).startsWith(kDashes)) {
            m_partOpen = false;
            m_skipping = true;
            return;
        }
        openPart();
        return;
    }
    if (line.isEmpty()) {
        if (!m_partOpen)
            return; // the CRLF that ends a body, or preamble
        if (m_lengthBad) {
            rejectPart();
            return;
        }
        // The empty line ends the headers. A valid Content-Length reads an exact body; otherwise
        // the body runs to the next delimiter, if one is known.
        m_partOpen = false;
        if (m_length > 0) {
            m_mode = Body;
        } else if (!m_marker.isEmpty()) {
            m_mode = BodyToBoundary;
        } else {
            rejectPart();
        }
        return;
    }
    if (m_skipping)
        return;
    const int colon = line.indexOf(':');
    if (colon <= 0)
        return;
    // Servers without a delimiter before their first part exist; their first header line opens it.
    if (!m_partOpen)
        openPart();
    // Caps the headers a part may have before its blank line, so a peer cannot send header lines
    // without end.
    if (++m_headerLines > MaxHeaderLines) {
        rejectPart();
        return;
    }
    // Header names are case-insensitive: ffmpeg and several cameras write "Content-length".
    const QByteArray name = line.left(colon).trimmed().toLower();
    if (name == "content-length") {
        const qint64 length = parseLength(line.mid(colon + 1).trimmed());
        if (length < 0)
            m_lengthBad = true;
        else
            m_length = length;
    }
}

QList<QByteArray> MjpegParser::feed(const QByteArray &chunk)
{
    m_out.clear();
    m_buffer.append(chunk);
    for (;;) {
        const int available = m_buffer.size() - m_pos;
        if (available <= 0)
            break;
        // The rest of a line already found too long is thrown away up to its newline.
        if (m_mode == SkipLine) {
            const int nl = m_buffer.indexOf('\n', m_pos);
            if (nl < 0) {
                m_pos = m_buffer.size();
                break;
            }
            m_pos = nl + 1;
            m_mode = Lines;
            continue;
        }
        if (m_mode == Lines) {
            const int nl = m_buffer.indexOf('\n', m_pos);
            const int lineLength = nl < 0 ? available : nl - m_pos;
            // Checked before the newline arrives as well, so a line with no end cannot grow the
            // buffer past MaxHeaderLine.
            if (lineLength > MaxHeaderLine) {
                const bool open = m_partOpen;
                if (open)
                    rejectPart();
                if (nl < 0) {
                    m_pos = m_buffer.size();
                    m_mode = SkipLine;
                    break;
                }
                m_pos = nl + 1;
                continue;
            }
            if (nl < 0)
                break; // the rest of this line comes with the next chunk
            QByteArray line = m_buffer.mid(m_pos, nl - m_pos);
            if (line.endsWith('\r'))
                line.chop(1);
            m_pos = nl + 1;
            handleLine(line);
            continue;
        }
        if (m_mode == Body) {
            const qint64 need = m_length - m_body.size();
            const int take = int(qMin<qint64>(need, available));
            // When the whole body is already buffered it is taken in a single copy.
            if (m_body.isEmpty() && take == m_length)
                m_body = m_buffer.mid(m_pos, take);
            else
                m_body.append(m_buffer.constData() + m_pos, take);
            m_pos += take;
            if (m_body.size() == m_length) {
                m_out.append(m_body);
                m_body.clear();
                m_length = -1;
                m_mode = Lines;
            }
            continue;
        }
        // BodyToBoundary
        const int found = m_buffer.indexOf(m_marker, m_pos);
        if (found < 0) {
            // Keep a possible partial marker at the end for the next chunk.
            const int keep = qMin(available, m_marker.size() - 1);
            m_body.append(m_buffer.constData() + m_pos, available - keep);
            m_pos += available - keep;
            // One byte over MaxFrameSize is allowed here, because a trailing '\r' may still be
            // chopped once the marker is found.
            if (m_body.size() > MaxFrameSize + 1)
                rejectPart();
            break;
        }
        m_body.append(m_buffer.constData() + m_pos, found - m_pos);
        // m_pos is left on the delimiter, so Lines mode reads it next and opens the following
        // part.
        m_pos = found + 1; // the delimiter line is read as a line
        if (m_body.endsWith('\r'))
            m_body.chop(1);
        if (m_body.size() > MaxFrameSize) {
            rejectPart();
            continue;
        }
        // A part with an empty body produces no frame.
        if (!m_body.isEmpty())
            m_out.append(m_body);
        m_body.clear();
        m_mode = Lines;
    }
    // Compact once per chunk rather than per line: a 200 kB frame would otherwise be moved once per line.
    if (m_pos >= m_buffer.size()) {
        m_buffer.clear();
        m_pos = 0;
    } else if (m_pos > 0) {
        m_buffer.remove(0, m_pos);
        m_pos = 0;
    }
    // Swapping hands the frames to the caller and leaves m_out empty for the next chunk.
    QList<QByteArray> out;
    out.swap(m_out);
    return out;
}
