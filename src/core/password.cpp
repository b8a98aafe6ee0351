/*
 * Turns a password into the number line a password file stores, and checks typed passwords against
 * that line. The text is encoded as CP932; each byte, or a lead byte with the byte after it,
 * becomes a code written as code*14-13, with a space before non-negative values and a tab after
 * each. The file holds the line plus CRLF.
 */
#include "core/password.h"

#include "store/cp932.h"

std::optional<QByteArray> encodePassword(const QString& password)
{
    if (!cp932::canEncode(password))
        return std::nullopt;
    QByteArray line;
    const QByteArray bytes = cp932::encode(password);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int code = b;
        // A lead byte: the two bytes make one code, lead byte high, as a signed
        // 16-bit number (so negative: every lead byte is 0x81 or more).
        const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
        if (lead && i + 1 < bytes.size()) {
            code = static_cast<std::int16_t>((b << 8) | static_cast<unsigned char>(bytes[++i]));
        }
        // 'a' (0x61) gives 97*14-13 = 1345, written as " 1345" and a tab. The pair 0x82 0xA0 gives
        // -32096 and is written as "-449357".
        const int value = code * 14 - 13;
        if (value >= 0)
            line += ' ';
        line += QByteArray::number(value);
        line += '\t';
    }
    return line;
}

PasswordRead readPasswordFile(const QString& path)
{
    const ReadResult r = readFile(path, Locking::None);
    PasswordRead read{r.status, {}};
    if (r.ok()) {
        qsizetype end = r.bytes.indexOf('\n');
        if (end < 0)
            end = r.bytes.size();
        if (end > 0 && r.bytes[end - 1] == '\r')
            --end;
        read.line = r.bytes.left(end);
    }
    return read;
}

FileStatus writePasswordFile(const QString& path, const QByteArray& line) { return writeFile(path, line + "\r\n"); }

bool passwordMatches(const QString& typed, const QByteArray& storedLine)
{
    // A password that CP932 cannot encode never matches.
    const std::optional<QByteArray> line = encodePassword(typed);
    return line && *line == storedLine;
}
