#include "source_kind.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

#include "text.h"
#include "translated.h"

namespace {

constexpr std::size_t SAMPLE_BYTES = 64 * 1024;
constexpr int FORMAT_LINES = 400;  // lines of entries looked at for the format

struct EncodingName {
    const char* name;
    SourceEncoding encoding;
};

// The first of each encoding's names is the one messages use.
constexpr EncodingName ENCODING_NAMES[] = {
    {"cp932", SourceEncoding::Cp932},          {"shift_jis", SourceEncoding::Cp932},
    {"sjis", SourceEncoding::Cp932},           {"shift-jis", SourceEncoding::Cp932},
    {"japanese-shift-jis", SourceEncoding::Cp932}, {"japanese-cp932", SourceEncoding::Cp932},
    {"euc-jp", SourceEncoding::EucJp},         {"euc-japan", SourceEncoding::EucJp},
    {"japanese-iso-8bit", SourceEncoding::EucJp}, {"eucjp", SourceEncoding::EucJp},
    {"euc-jis-2004", SourceEncoding::EucJis2004}, {"euc-jisx0213", SourceEncoding::EucJis2004},
    {"utf-8", SourceEncoding::Utf8},           {"utf8", SourceEncoding::Utf8},
    {"utf-16", SourceEncoding::Utf16},
};

struct FormatName {
    const char* name;
    SourceFormat format;
};
constexpr FormatName FORMAT_NAMES[] = {
    {"zelko", SourceFormat::Zelko},
    {"skk", SourceFormat::Skk},
    {"tab", SourceFormat::Tab},
};

// The name an Emacs coding cookie ("coding: NAME") in the first two lines
// of the bytes gives, lower-cased, without an -unix/-dos/-mac ending; an
// empty string if there is none.
std::string cookie_name(const char* bytes, std::size_t size)
{
    std::size_t end = 0;
    for (int lines = 0; end < size && lines < 2; ++end)
        lines += bytes[end] == '\n' ? 1 : 0;
    std::string head(bytes, end);
    std::size_t at = head.find("coding:");
    if (at == std::string::npos)
        return {};
    at += 7;
    while (at < head.size() && (head[at] == ' ' || head[at] == '\t'))
        ++at;
    std::string name;
    while (at < head.size() && (std::isalnum(static_cast<unsigned char>(head[at])) || head[at] == '-' ||
                                head[at] == '_'))
        name.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(head[at++]))));
    for (const char* ending : {"-unix", "-dos", "-mac"}) {
        std::size_t length = std::strlen(ending);
        if (name.size() > length && name.compare(name.size() - length, length, ending) == 0)
            name.resize(name.size() - length);
    }
    return name;
}

// The hiragana of decoded text: the readings of every format are written
// in them, so the right decoding of a word list holds many.
long hiragana_in(const std::string& utf8)
{
    long count = 0;
    // U+3041-U+3096 are E3 81 81 - E3 82 96 in UTF-8.
    for (std::size_t i = 0; i + 2 < utf8.size(); ++i) {
        unsigned char a = static_cast<unsigned char>(utf8[i]);
        unsigned char b = static_cast<unsigned char>(utf8[i + 1]);
        unsigned char c = static_cast<unsigned char>(utf8[i + 2]);
        if (a == 0xE3 && ((b == 0x81 && c >= 0x81) || (b == 0x82 && c <= 0x96)))
            ++count;
    }
    return count;
}

// The most bytes of a character that a cut may leave at the end of a
// sample: the first three of the four of UTF-8.
constexpr std::size_t CUT_CHARACTER_BYTES = 3;

// Chooses the encoding of bytes that carry no mark or cookie: the one
// encoding that decodes them without a fault, or of several the one whose
// text holds more than twice the hiragana of any other. With cut (the
// bytes end inside a line), each encoding may first pass over the part of
// a character that the cut left at their end.
bool choose_encoding(const char* bytes, std::size_t size, bool cut, SourceKind& kind)
{
    if (first_high_byte(bytes, size) < 0) {
        kind.encoding = SourceEncoding::Utf8;  // ASCII reads the same in each
        return true;
    }
    constexpr SourceEncoding TRIED[] = {SourceEncoding::Utf8, SourceEncoding::EucJp, SourceEncoding::Cp932};
    long best = -1, second = -1, utf8 = -1;
    SourceEncoding chosen = SourceEncoding::Utf8;
    int clean = 0;
    std::string names;
    for (SourceEncoding encoding : TRIED) {
        std::string text;
        bool read = false;
        for (std::size_t left_off = 0; !read && left_off <= (cut ? CUT_CHARACTER_BYTES : 0) && left_off < size;
             ++left_off) {
            text.clear();
            DecodedText decoded = decode_to_utf8(encoding, bytes, size - left_off, text);
            if (!decoded.available)
                break;
            // ASCII alone, where the cut left off the one character past it, reads as UTF-8 too.
            read = decoded.faults == 0 && (encoding != SourceEncoding::Utf8 || reads_as_utf8(text.data(), text.size()) ||
                                           first_high_byte(text.data(), text.size()) < 0);
        }
        if (!read)
            continue;
        ++clean;
        names += names.empty() ? "" : _(" and as ");
        names += encoding_name(encoding);
        long score = hiragana_in(text);
        if (encoding == SourceEncoding::Utf8)
            utf8 = score;
        if (score > best) {
            second = best;
            best = score;
            chosen = encoding;
        } else if (score > second) {
            second = score;
        }
    }
    // Text in the other encodings hardly ever reads as UTF-8 (their lead
    // bytes stand where UTF-8 has its continuations), and where it does, it
    // reads as fewer kana than the right decoding gives.
    if (utf8 >= 0 && utf8 == best) {
        kind.encoding = SourceEncoding::Utf8;
        return true;
    }
    if (clean == 1 || (clean > 1 && best > 2 * second)) {
        kind.encoding = chosen;
        return true;
    }
    if (clean == 0)
        std::snprintf(kind.reason, sizeof kind.reason,
                      "%s", _("cannot tell its encoding: it reads as none of UTF-8, EUC-JP and CP932; give --encoding NAME"));
    else
        std::snprintf(kind.reason, sizeof kind.reason,
                      _("cannot tell its encoding: it reads as %s alike; give --encoding NAME"), names.c_str());
    return false;
}

// The encoding from a byte order mark or a coding cookie; true if either
// said it (a cookie with a name unknown here is a reason to stop).
bool marked_encoding(const char* bytes, std::size_t size, SourceKind& kind, bool* refused)
{
    const unsigned char* in = reinterpret_cast<const unsigned char*>(bytes);
    *refused = false;
    if (size >= 3 && in[0] == 0xEF && in[1] == 0xBB && in[2] == 0xBF) {
        kind.encoding = SourceEncoding::Utf8;
        return true;
    }
    if (size >= 2 && ((in[0] == 0xFF && in[1] == 0xFE) || (in[0] == 0xFE && in[1] == 0xFF))) {
        kind.encoding = SourceEncoding::Utf16;
        return true;
    }
    std::string cookie = cookie_name(bytes, size);
    if (cookie.empty())
        return false;
    if (encoding_of_name(cookie.c_str(), &kind.encoding))
        return true;
    std::snprintf(kind.reason, sizeof kind.reason, _("its coding cookie names \"%.64s\", which is not known here; "
                                                    "give --encoding NAME"), cookie.c_str());
    *refused = true;
    return false;
}

// The format one line of decoded text shows, or -1 for a line that shows
// none (empty, a comment, or no entry at all).
int format_of_line(const char* line, std::size_t length)
{
    if (length == 0 || line[0] == ';' || line[0] == '!' || line[0] == '#')
        return -1;
    std::string_view text(line, length);
    if (line[0] == ':' && text.find(";/") != std::string_view::npos)
        return static_cast<int>(SourceFormat::Zelko);
    if (std::memchr(line, '\t', length) != nullptr)
        return static_cast<int>(SourceFormat::Tab);
    const char* space = static_cast<const char*>(std::memchr(line, ' ', length));
    if (space != nullptr && space + 1 < line + length && space[1] == '/')
        return static_cast<int>(SourceFormat::Skk);
    return -1;
}

// Chooses the format from the lines of the decoded sample: every line
// that shows one must show the same.
bool choose_format(const std::string& text, SourceKind& kind)
{
    long first_line[3] = {0, 0, 0};
    bool skk_comment = false, tab_comment = false;
    std::size_t at = 0;
    long line = 0;
    int looked = 0;
    while (at < text.size() && looked < FORMAT_LINES) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos)
            end = text.size();
        ++line;
        std::size_t length = end - at;
        if (length > 0 && text[end - 1] == '\r')
            --length;
        int format = format_of_line(text.data() + at, length);
        skk_comment = skk_comment || (length >= 2 && text[at] == ';' && text[at + 1] == ';');
        tab_comment = tab_comment || (length >= 1 && text[at] == '#');
        if (format >= 0) {
            ++looked;
            if (first_line[format] == 0)
                first_line[format] = line;
        }
        at = end + 1;
    }
    int shown = 0;
    for (int format = 0; format < 3; ++format) {
        if (first_line[format] != 0) {
            ++shown;
            kind.format = static_cast<SourceFormat>(format);
        }
    }
    if (shown <= 1) {
        // No entry to read: the comments say whose it is (an empty SKK
        // user dictionary holds two), and blank lines read alike in any.
        if (shown == 0)
            kind.format = skk_comment ? SourceFormat::Skk : tab_comment ? SourceFormat::Tab : SourceFormat::Zelko;
        return true;
    }
    std::string lines;
    for (int format = 0; format < 3; ++format) {
        if (first_line[format] == 0)
            continue;
        char one[64];
        std::snprintf(one, sizeof one, _("%sline %ld reads as %s"), lines.empty() ? "" : _(", "), first_line[format],
                      format_name(static_cast<SourceFormat>(format)));
        lines += one;
    }
    std::snprintf(kind.reason, sizeof kind.reason, _("cannot tell its format: %s; give --from FORMAT"), lines.c_str());
    return false;
}

}  // namespace

SourceKind recognise_source(const char* bytes, std::size_t size, const GivenKind& given)
{
    SourceKind kind;
    // The sample ends at a line end, so that no character is cut. One with
    // none may end inside a character, which each encoding then passes
    // over as it reads the sample: no byte is sure to stand alone in all
    // of them, and a long line of kana in EUC-JP or CP932 holds none below
    // 0x40 to cut at.
    std::size_t sample = size;
    bool cut = false;
    if (sample > SAMPLE_BYTES) {
        sample = SAMPLE_BYTES;
        while (sample > 0 && bytes[sample - 1] != '\n')
            --sample;
        cut = sample == 0;
        if (cut)
            sample = SAMPLE_BYTES;
    }
    if (given.encoding_given) {
        kind.encoding = given.encoding;
    } else {
        bool refused = false;
        if (!marked_encoding(bytes, sample, kind, &refused)) {
            if (refused || !choose_encoding(bytes, sample, cut, kind))
                return kind;
        }
    }
    if (kind.encoding == SourceEncoding::Utf16)
        sample -= sample % 2;  // its units whole
    if (given.format_given) {
        kind.format = given.format;
    } else {
        std::string text;
        decode_to_utf8(kind.encoding, bytes, sample, text);
        if (!choose_format(text, kind))
            return kind;
    }
    kind.known = true;
    return kind;
}

const char* format_name(SourceFormat format)
{
    for (const FormatName& name : FORMAT_NAMES) {
        if (name.format == format)
            return name.name;
    }
    return "?";
}

const char* encoding_name(SourceEncoding encoding)
{
    for (const EncodingName& name : ENCODING_NAMES) {
        if (name.encoding == encoding)
            return name.name;
    }
    return "?";
}

bool format_of_name(const char* name, SourceFormat* format)
{
    for (const FormatName& known : FORMAT_NAMES) {
        if (strcasecmp(name, known.name) == 0) {
            *format = known.format;
            return true;
        }
    }
    return false;
}

bool encoding_of_name(const char* name, SourceEncoding* encoding)
{
    for (const EncodingName& known : ENCODING_NAMES) {
        if (strcasecmp(name, known.name) == 0) {
            *encoding = known.encoding;
            return true;
        }
    }
    return false;
}
