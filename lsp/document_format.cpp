#include "document_format.h"

#include <cstdio>
#include <string_view>

#include "dictionary_remake.h"
#include "index_format.h"
#include "kana_rows.h"
#include "server_messages.h"
#include "text.h"

namespace {

using Json = nlohmann::json;

constexpr int MESSAGE_INFO = 3;

// The open dictionary that params name, or nullptr.
const OpenDocument* dictionary_of(const LanguageServer& server, const Json* params, std::string& uri)
{
    if (params == nullptr || !params->is_object())
        return nullptr;
    auto item = params->find("textDocument");
    if (item == params->end() || !item->is_object())
        return nullptr;
    auto name = item->find("uri");
    if (name == item->end() || !name->is_string())
        return nullptr;
    uri = name->get_ref<const std::string&>();
    auto found = server.documents.find(uri);
    if (found == server.documents.end() || found->second.kind != DocumentKind::Dictionary)
        return nullptr;
    return &found->second;
}

// Shift-JIS bytes as UTF-8; false where they do not convert.
bool utf8_of(const char* bytes, std::size_t count, std::string& text)
{
    text.resize(count * 3);
    Converted converted = convert_to_utf8(bytes, count, text.data(), text.size());
    text.resize(converted.written);
    return converted.fault == TextFault::None;
}

struct Mend {
    bool mended = false;  // text is the mended document, and differs from it
    std::string text;     // mended: UTF-8, each line ended by LF
    char kept[256] = {};  // why the document is left as it is, or empty
};

// Whether text is the document's text (its lines joined with LF), without
// a copy of it.
bool same_text(const OpenDocument& document, std::string_view text)
{
    std::size_t at = 0;
    std::size_t lines = editor_lines(document);
    for (std::size_t line = 0; line < lines; ++line) {
        std::string part = line_text(document, line);
        if (text.compare(at, part.size(), part) != 0)
            return false;
        at += part.size();
        if (line + 1 < lines) {
            if (at >= text.size() || text[at] != '\n')
                return false;
            ++at;
        }
    }
    return at == text.size();
}

// What zelkodic would make of the document, as the editor's text.
Mend mend_of(const OpenDocument& document)
{
    Mend mend;
    for (const KeptLine& kept : document.kept) {
        if (kept.unmapped.offset >= 0) {
            std::snprintf(mend.kept, sizeof mend.kept, _(KEPT_NOT_IN_CODE_PAGE), static_cast<long>(kept.line) + 1);
            return mend;
        }
    }
    // The file's bytes are held whole already.
    Remade remade = remake_dictionary(document.sjis.bytes.data(), document.sjis.bytes.size());
    if (remade.verdict == RemakeVerdict::NotTaken) {
        std::snprintf(mend.kept, sizeof mend.kept, _(KEPT_NOT_TAKEN), remade.line);
        return mend;
    }
    if (remade.verdict == RemakeVerdict::RowOver) {
        std::string head;
        utf8_of(KANA_ROWS[remade.row], 2, head);
        long long limit = ROW_SIZE_LIMIT;
        long long size = remade.row_bytes;
        std::snprintf(mend.kept, sizeof mend.kept, _(KEPT_ROW_OVER), head.c_str(), size, size - limit, limit);
        return mend;
    }
    // zelkodic's bytes are Shift-JIS with CR LF; the editor's lines end in LF.
    std::string part;
    for (std::size_t at = 0; at < remade.bytes.size();) {
        std::size_t end = remade.bytes.find("\r\n", at);
        if (!utf8_of(remade.bytes.data() + at, end - at, part))
            return mend;
        mend.text += part;
        mend.text += '\n';
        at = end + 2;
    }
    mend.mended = !same_text(document, mend.text);
    return mend;
}

// The one edit that replaces the whole document with text.
Json whole_edit(const LanguageServer& server, const OpenDocument& document, std::string text)
{
    long last = static_cast<long>(editor_lines(document)) - 1;
    std::string last_text = line_text(document, static_cast<std::size_t>(last));
    long end = units_of_offset(last_text, last_text.size(), server.units);
    Json range{{"start", {{"line", 0}, {"character", 0}}}, {"end", {{"line", last}, {"character", end}}}};
    return Json{{"range", std::move(range)}, {"newText", std::move(text)}};
}

void send(std::string& out, const Json& message)
{
    out += framed(message.dump(-1, ' ', false, Json::error_handler_t::replace));
}

}  // namespace

void format_document(const LanguageServer& server, const Json& id, const Json* params, std::string& out)
{
    std::string uri;
    const OpenDocument* document = dictionary_of(server, params, uri);
    Json edits = Json::array();
    if (document != nullptr) {
        Mend mend = mend_of(*document);
        if (mend.mended)
            edits.push_back(whole_edit(server, *document, std::move(mend.text)));
        else if (mend.kept[0] != '\0')
            send(out, Json{{"jsonrpc", "2.0"},
                           {"method", "window/showMessage"},
                           {"params", {{"type", MESSAGE_INFO}, {"message", mend.kept}}}});
    }
    send(out, Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", std::move(edits)}});
}

void add_sort_action(const LanguageServer& server, const Json* params, Json& actions)
{
    std::string uri;
    const OpenDocument* document = dictionary_of(server, params, uri);
    if (document == nullptr)
        return;
    Mend mend = mend_of(*document);
    if (!mend.mended)
        return;
    Json edits = Json::array({whole_edit(server, *document, std::move(mend.text))});
    actions.push_back(Json{{"title", _(SORT_DICTIONARY)},
                           {"kind", "source"},
                           {"edit", {{"changes", {{uri, std::move(edits)}}}}}});
}
