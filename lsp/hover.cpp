/*
 * Answers a hover request with plain text about one line of an open document. The request's
 * document and position are settled first, then the document's kind decides the source: a
 * dictionary line is looked up in the diagnosis kept with the document, any other is judged afresh
 * from its Shift-JIS bytes. A line with nothing to tell gives a null result, not an error. Only
 * the line of the position counts, not its character.
 */
#include "hover.h"

#include <cstdio>

#include "definition_line.h"
#include "index_format.h"
#include "kana_rows.h"
#include "key_table.h"
#include "server_messages.h"
#include "translation.h"
#include "text.h"

namespace {

// Shift-JIS bytes shown as UTF-8.
std::string shown(const char* bytes, std::size_t count)
{
    // Made as large as shown_size says for count bytes, then cut to what show_sjis wrote, so that
    // no zero bytes trail the text.
    std::string text(shown_size(count), '\0');
    Shown written = show_sjis(bytes, count, text.data());
    text.resize(written.size);
    return text;
}

// The line must be below document.sjis.size(), as the definition branch indexes without a check; a
// null return becomes the null result.
Json hover_of(const OpenDocument& document, std::size_t line)
{
    char text[512];
    if (document.kind == DocumentKind::Dictionary) {
        RowInfo info = row_info(document.diagnosis, line);
        // Must come before KANA_ROWS is indexed: a negative row means that the line belongs to
        // none.
        if (info.row < 0)
            return nullptr;
        std::string head = shown(KANA_ROWS[info.row], 2);
        // Signed and of one type, for the subtractions and the variadic calls below. A size equal
        // to the limit still takes the middle wording, with 0 left; one more reads as 1 over.
        long long size = info.size;
        long long limit = ROW_SIZE_LIMIT;
        if (info.last)
            std::snprintf(text, sizeof text, _(HOVER_LAST_ROW), head.c_str(), size);
        else if (size <= limit)
            std::snprintf(text, sizeof text, _(HOVER_ROW), head.c_str(), size, limit - size, limit);
        else
            std::snprintf(text, sizeof text, _(HOVER_ROW_OVER), head.c_str(), size, size - limit, limit);
    } else {
        std::string_view bytes = document.sjis[line];
        DefinitionLine judged = judge_definition_line(bytes.data(), bytes.size());
        if (judged.kind != DefinitionLine::Kind::Key)
            return nullptr;
        const KeyDef& key = KEY_TABLE[judged.key];
        std::string words;
        // The separator goes before each word but the first, even when a word is empty: a, b
        // becomes "a / b".
        for (int w = 0; w < WORDS_PER_KEY; ++w) {
            words += w > 0 ? " / " : "";
            words += shown(judged.words[w].data(), judged.words[w].size());
        }
        std::snprintf(text, sizeof text, _(HOVER_KEY), key.name, key.key_class == KANA_KEY ? _("kana") : _("alphanumeric"),
                      words.c_str());
    }
    return Json{{"contents", {{"kind", "plaintext"}, {"value", text}}}};
}

}  // namespace

void hover(LanguageServer& server, const Json& id, const Json* params, std::string& out)
{
    std::string uri;
    TextPosition position;
    OpenDocument* document = document_of(server, params, uri);
    // Checked ahead of the document, so a malformed position is an error even where no document
    // was found.
    if (!position_of(member(params, "position"), position))
        return send_error(out, id, INVALID_PARAMS_CODE, BAD_PARAMS);
    if (document == nullptr || position.line < 0 || static_cast<std::size_t>(position.line) >= document->sjis.size())
        return send_result(out, id, nullptr);
    send_result(out, id, hover_of(*document, static_cast<std::size_t>(position.line)));
}

