#pragma once

// Cuts a multipart/x-mixed-replace byte stream into the bodies of its parts. Binary-safe and free of I/O: bytes go
// in through feed() in whatever chunks the network delivers, and the same bytes give the same bodies however they
// are chunked. One instance per stream, any thread.

#include <QByteArray>
#include <QList>

class MjpegParser
{
public:
    // A 4K JPEG at high quality stays well below this; anything larger is a broken or hostile peer.
    static constexpr int MaxFrameSize = 32 * 1024 * 1024;
    // Part headers are short text lines; a longer "line" is body bytes or garbage, never a header.
    static constexpr int MaxHeaderLine = 4096;
    static constexpr int MaxHeaderLines = 64;
    // RFC 2046 allows 70 characters; real cameras stay far below.
    static constexpr int MaxBoundary = 200;

    // The delimiter ("--" followed by the boundary) of a multipart/x-mixed-replace Content-Type value; empty when
    // the media type differs (compared case-insensitively) or the boundary parameter is missing or empty. A quoted
    // boundary loses its quotes, further parameters are ignored, and the boundary keeps its case.
    static QByteArray boundaryFromContentType(const QByteArray &contentType);

    explicit MjpegParser(const QByteArray &delimiter = QByteArray());

    void setDelimiter(const QByteArray &delimiter);
    QByteArray delimiter() const { return m_delimiter; }

    // Forgets everything buffered (a new reply starts a new stream).
    void reset();

    // Takes the next bytes of the stream; returns the bodies this chunk completed, oldest first.
    QList<QByteArray> feed(const QByteArray &chunk);

    // Parts dropped for a malformed or out-of-range Content-Length, too many or too long header lines, or a body
    // without Content-Length that grew beyond MaxFrameSize.
    int rejectedParts() const { return m_rejected; }
    // Bytes held between calls: never more than about MaxFrameSize plus one header line.
    qint64 bufferedBytes() const { return m_buffer.size() - m_pos + m_body.size(); }

private:
    enum Mode
    {
        Lines,          // preamble, boundary and header lines
        SkipLine,       // rest of an over-long line
        Body,           // exactly m_length bytes
        BodyToBoundary, // no Content-Length: up to the next delimiter line
    };

    void handleLine(const QByteArray &line);
    void openPart();
    void rejectPart();
    bool isDelimiterLine(const QByteArray &line) const;
    static qint64 parseLength(const QByteArray &value);

    QByteArray m_delimiter;
    QByteArray m_marker; // "\n" + delimiter: where a body without Content-Length ends
    QByteArray m_buffer;
    int m_pos = 0;
    QByteArray m_body;
    Mode m_mode = Lines;
    bool m_partOpen = false;
    bool m_skipping = false;
    bool m_lengthBad = false;
    qint64 m_length = -1;
    int m_headerLines = 0;
    int m_rejected = 0;
    QList<QByteArray> m_out;
};
