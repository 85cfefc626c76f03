#include "lsp_server.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "definition_line.h"
#include "diagnostic_text.h"
#include "document_format.h"
#include "index_format.h"
#include "kana_rows.h"
#include "key_table.h"
#include "server_messages.h"
#include "text.h"
#include "translation.h"

namespace {

using Json = nlohmann::json;

// The protocol's error codes.
constexpr int PARSE_ERROR_CODE = -32700;
constexpr int INVALID_REQUEST_CODE = -32600;
constexpr int METHOD_NOT_FOUND_CODE = -32601;
constexpr int INVALID_PARAMS_CODE = -32602;
constexpr int NOT_INITIALIZED_CODE = -32002;

constexpr int SEVERITY_ERROR = 1;
constexpr int SEVERITY_WARNING = 2;
constexpr int SEVERITY_INFORMATION = 3;  // zelkocheck's notes

// JSON as text; a string that is no UTF-8 is mended rather than refused.
std::string text_of(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

void send(std::string& out, const Json& message)
{
    out += framed(text_of(message));
}

void send_error(std::string& out, const Json& id, int code, const char* message)
{
    send(out, Json{{"jsonrpc", "2.0"}, {"id", id}, {"error", {{"code", code}, {"message", message}}}});
}

void send_result(std::string& out, const Json& id, const Json& result)
{
    send(out, Json{{"jsonrpc", "2.0"}, {"id", id}, {"result", result}});
}

// The member name of an object, or nullptr: nothing here throws.
const Json* member(const Json* json, const char* name)
{
    if (json == nullptr || !json->is_object())
        return nullptr;
    auto found = json->find(name);
    return found == json->end() ? nullptr : &*found;
}

bool string_of(const Json* json, std::string& out)
{
    if (json == nullptr || !json->is_string())
        return false;
    out = json->get_ref<const std::string&>();
    return true;
}

bool number_of(const Json* json, long& out)
{
    if (json == nullptr || !json->is_number_integer())
        return false;
    if (json->is_number_unsigned()) {
        auto value = json->get<unsigned long long>();
        out = value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<long>(value);
    } else {
        auto value = json->get<long long>();
        out = value > 0x7FFFFFFF ? 0x7FFFFFFF : value < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<long>(value);
    }
    return true;
}

// A document's text in member "text" at path: taken out of the message
// before it was parsed when long, else the string itself.
bool text_of(const LanguageServer& server, const Json* json, const std::string& path, std::string_view& text)
{
    if (json == nullptr || !json->is_string())
        return false;
    const std::string& parsed = json->get_ref<const std::string&>();
    const std::string* taken = parsed.empty() ? long_text_at(server.message, path) : nullptr;
    text = taken != nullptr ? std::string_view(*taken) : std::string_view(parsed);
    return true;
}

bool position_of(const Json* json, TextPosition& position)
{
    return number_of(member(json, "line"), position.line) && number_of(member(json, "character"), position.character);
}

Json position_json(long line, long character)
{
    return Json{{"line", line}, {"character", character}};
}

Json span_json(Span span)
{
    return Json{{"start", position_json(span.line, span.start)}, {"end", position_json(span.line, span.end)}};
}

Json range_json(const LanguageServer& server, const OpenDocument& document, long line, std::size_t from,
                std::size_t to)
{
    return span_json(text_span(line_text(document, static_cast<std::size_t>(line)), line, from, to, server.units));
}

int severity_of(FindingLevel level)
{
    return level == FindingLevel::Error ? SEVERITY_ERROR : level == FindingLevel::Warning ? SEVERITY_WARNING
                                                                                         : SEVERITY_INFORMATION;
}

// A finding as a diagnostic, for a code action.
Json diagnostic_json(const LanguageServer& server, const OpenDocument& document, const LineFinding& finding)
{
    return Json{{"range", span_json(finding_span(document, finding, server.units))},
                {"severity", severity_of(finding.level)},
                {"source", "zelkocheck"},
                {"message", finding.message}};
}

// The character of the line that code page 932 does not hold, as an error.
void add_unmapped(const LanguageServer& server, const KeptLine& kept, std::string& out)
{
    const std::string& text = kept.utf8;
    std::size_t from = static_cast<std::size_t>(kept.unmapped.offset);
    std::size_t to = from + utf8_length_at(text, from);
    char message[256];
    if (kept.unmapped.point != 0)
        std::snprintf(message, sizeof message, _(NOT_IN_CODE_PAGE), static_cast<unsigned>(kept.unmapped.point),
                      text.substr(from, to - from).c_str());
    else
        std::snprintf(message, sizeof message, "%s", _(NOT_UTF8));
    if (out.back() != '[')
        out += ',';
    append_diagnostic(out, text_span(text, kept.line, from, to, server.units), SEVERITY_ERROR, "zelko-language-server",
                      message);
}

void publish(std::string& out, const LanguageServer& server, const std::string& uri, const OpenDocument& document)
{
    std::string body = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)";
    // The lines' unmapped characters told in the order of the lines, each
    // before the findings of its line's successors.
    auto next = document.kept.begin();
    auto tell_unmapped_before = [&](std::size_t line) {
        for (; next != document.kept.end() && next->line < line; ++next) {
            if (next->unmapped.offset >= 0)
                add_unmapped(server, *next, body);
        }
    };
    for (const LineFinding& finding : diagnosis_findings(document.diagnosis)) {
        tell_unmapped_before(finding.line < 0 ? document.sjis.size() : static_cast<std::size_t>(finding.line));
        if (body.back() != '[')
            body += ',';
        append_diagnostic(body, finding_span(document, finding, server.units), severity_of(finding.level), "zelkocheck",
                          finding.message);
    }
    tell_unmapped_before(document.sjis.size());
    body += R"(],"uri":)";
    append_json_string(body, uri);
    body += R"(,"version":)" + std::to_string(document.version) + "}}";
    out += framed(body);
}

// The document a request's params name, or nullptr.
OpenDocument* document_of(LanguageServer& server, const Json* params, std::string& uri)
{
    if (!string_of(member(member(params, "textDocument"), "uri"), uri))
        return nullptr;
    auto found = server.documents.find(uri);
    return found == server.documents.end() ? nullptr : &found->second;
}

// The kind of a document by its language, else by its name.
DocumentKind kind_of(const std::string& language, const std::string& uri)
{
    if (language == "zelko-dictionary")
        return DocumentKind::Dictionary;
    if (language == "zelko-definition")
        return DocumentKind::Definition;
    std::size_t slash = uri.find_last_of('/');
    std::string name = slash == std::string::npos ? uri : uri.substr(slash + 1);
    return document_kind_of_name(name.c_str());
}

void did_open(LanguageServer& server, const Json* params, std::string& out)
{
    const Json* item = member(params, "textDocument");
    std::string uri, language;
    std::string_view text;
    long version = 0;
    if (!string_of(member(item, "uri"), uri) || !text_of(server, member(item, "text"), "/params/textDocument/text", text))
        return;
    string_of(member(item, "languageId"), language);
    number_of(member(item, "version"), version);
    server.documents.erase(uri);
    OpenDocument& document =
        server.documents.emplace(uri, open_document(kind_of(language, uri), text, version)).first->second;
    publish(out, server, uri, document);
}

void did_change(LanguageServer& server, const Json* params, std::string& out)
{
    std::string uri;
    OpenDocument* document = document_of(server, params, uri);
    const Json* changes = member(params, "contentChanges");
    if (document == nullptr || changes == nullptr || !changes->is_array())
        return;
    number_of(member(member(params, "textDocument"), "version"), document->version);
    for (std::size_t i = 0; i < changes->size(); ++i) {
        const Json& change = (*changes)[i];
        std::string_view text;
        if (!text_of(server, member(&change, "text"), "/params/contentChanges/" + std::to_string(i) + "/text", text))
            continue;
        const Json* range = member(&change, "range");
        TextPosition start, end;
        if (range == nullptr)
            replace_document(*document, text);
        else if (position_of(member(range, "start"), start) && position_of(member(range, "end"), end))
            change_document(*document, start, end, text, server.units);
    }
    publish(out, server, uri, *document);
}

void did_close(LanguageServer& server, const Json* params, std::string& out)
{
    std::string uri;
    if (document_of(server, params, uri) == nullptr)
        return;
    server.documents.erase(uri);
    send(out, Json{{"jsonrpc", "2.0"},
                   {"method", "textDocument/publishDiagnostics"},
                   {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
}

// Shift-JIS bytes shown as UTF-8.
std::string shown(const char* bytes, std::size_t count)
{
    std::string text(shown_size(count), '\0');
    Shown written = show_sjis(bytes, count, text.data());
    text.resize(written.size);
    return text;
}

Json hover_of(const OpenDocument& document, std::size_t line)
{
    char text[512];
    if (document.kind == DocumentKind::Dictionary) {
        RowInfo info = row_info(document.diagnosis, line);
        if (info.row < 0)
            return nullptr;
        std::string head = shown(KANA_ROWS[info.row], 2);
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
        for (int w = 0; w < WORDS_PER_KEY; ++w) {
            words += w > 0 ? " / " : "";
            words += shown(judged.words[w].data(), judged.words[w].size());
        }
        std::snprintf(text, sizeof text, _(HOVER_KEY), key.name, key.key_class == KANA_KEY ? _("kana") : _("alphanumeric"),
                      words.c_str());
    }
    return Json{{"contents", {{"kind", "plaintext"}, {"value", text}}}};
}

void hover(LanguageServer& server, const Json& id, const Json* params, std::string& out)
{
    std::string uri;
    TextPosition position;
    OpenDocument* document = document_of(server, params, uri);
    if (!position_of(member(params, "position"), position))
        return send_error(out, id, INVALID_PARAMS_CODE, BAD_PARAMS);
    if (document == nullptr || position.line < 0 || static_cast<std::size_t>(position.line) >= document->sjis.size())
        return send_result(out, id, nullptr);
    send_result(out, id, hover_of(*document, static_cast<std::size_t>(position.line)));
}

Json edit_json(const LanguageServer& server, const OpenDocument& document, long line, std::size_t from,
               std::size_t to, const std::string& text)
{
    return Json{{"range", range_json(server, document, line, from, to)}, {"newText", text}};
}

Json action_json(const std::string& uri, const char* title, Json edits, const Json* diagnostic)
{
    Json action{{"title", title}, {"kind", "quickfix"}, {"edit", {{"changes", {{uri, std::move(edits)}}}}}};
    if (diagnostic != nullptr)
        action["diagnostics"] = Json::array({*diagnostic});
    return action;
}

// The sure fix of a finding, if it has one.
void add_fix(const LanguageServer& server, const std::string& uri, const OpenDocument& document,
             const LineFinding& finding, Json& actions)
{
    std::string text = line_text(document, static_cast<std::size_t>(finding.line));
    Json diagnostic = diagnostic_json(server, document, finding);
    char title[128];
    switch (finding.fix) {
    case Fix::AddFinalSlash:
        actions.push_back(action_json(uri, _(FIX_FINAL_SLASH),
                                      Json::array({edit_json(server, document, finding.line, text.size(), text.size(), "/")}),
                                      &diagnostic));
        return;
    case Fix::DropEmptyWord: {
        std::size_t at = utf8_offset_of_column(text, finding.column);
        actions.push_back(action_json(uri, _(FIX_EMPTY_WORD),
                                      Json::array({edit_json(server, document, finding.line, at, at + 1, "")}),
                                      &diagnostic));
        return;
    }
    case Fix::MoveLine: {
        long target = finding.target;
        if (target == finding.line || target == finding.line + 1 || target < 0 ||
            static_cast<std::size_t>(target) > document.sjis.size())
            return;
        Json remove{{"range", {{"start", position_json(finding.line, 0)}, {"end", position_json(finding.line + 1, 0)}}},
                    {"newText", ""}};
        Json insert{{"range", {{"start", position_json(target, 0)}, {"end", position_json(target, 0)}}},
                    {"newText", text + "\n"}};
        std::snprintf(title, sizeof title, _(FIX_MOVE_LINE), target + 1);
        actions.push_back(action_json(uri, title, target < finding.line ? Json::array({insert, remove})
                                                                        : Json::array({remove, insert}),
                                      &diagnostic));
        return;
    }
    case Fix::DropRepeatedWord: {
        std::size_t from = utf8_offset_of_column(text, finding.column);
        std::size_t to = utf8_offset_of_column(text, finding.column + finding.target);
        std::snprintf(title, sizeof title, _(FIX_REPEATED_WORD), text.substr(from, to - from).c_str());
        actions.push_back(action_json(uri, title, Json::array({edit_json(server, document, finding.line, from, to + 1, "")}),
                                      &diagnostic));
        return;
    }
    case Fix::None:
        return;
    }
}

void code_action(LanguageServer& server, const Json& id, const Json* params, std::string& out)
{
    std::string uri;
    OpenDocument* document = document_of(server, params, uri);
    const Json* range = member(params, "range");
    TextPosition start, end;
    if (!position_of(member(range, "start"), start) || !position_of(member(range, "end"), end))
        return send_error(out, id, INVALID_PARAMS_CODE, BAD_PARAMS);
    Json actions = Json::array();
    if (document != nullptr) {
        for (const LineFinding& finding : diagnosis_findings(document->diagnosis)) {
            if (finding.line >= start.line && finding.line <= end.line && finding.fix != Fix::None)
                add_fix(server, uri, *document, finding, actions);
        }
    }
    add_sort_action(server, params, actions);
    send_result(out, id, actions);
}

void initialize(LanguageServer& server, const Json& id, const Json* params, std::string& out)
{
    const Json* offered = member(member(member(params, "capabilities"), "general"), "positionEncodings");
    server.units = PositionUnits::Utf16;
    if (offered != nullptr && offered->is_array()) {
        for (const Json& name : *offered) {
            if (name.is_string() && name.get_ref<const std::string&>() == "utf-8")
                server.units = PositionUnits::Utf8;
        }
    }
    // The client's language for what the server writes, if it says one:
    // else the environment's, as the program started.
    std::string language;
    if (string_of(member(params, "locale"), language))
        use_language(language.c_str());
    server.initialized = true;
    Json capabilities{
        {"positionEncoding", server.units == PositionUnits::Utf8 ? "utf-8" : "utf-16"},
        {"textDocumentSync", {{"openClose", true}, {"change", 2}}},
        {"hoverProvider", true},
        {"documentFormattingProvider", true},
        {"codeActionProvider", {{"codeActionKinds", Json::array({"quickfix", "source"})}}},
    };
    send_result(out, id,
                Json{{"capabilities", capabilities}, {"serverInfo", {{"name", "zelko-language-server"}, {"version", ZELKO_VERSION}}}});
}

// One message's body.
void handle_message(LanguageServer& server, std::string_view body, std::string& out)
{
    if (take_long_texts(body, server.message)) {
        body = server.message.body;
        // What is left of the message is in hand: its bytes go before the
        // document is made of them.
        drop_taken(server.reader);
    }
    Json message = Json::parse(body.begin(), body.end(), nullptr, false);
    if (message.is_discarded())
        return send_error(out, nullptr, PARSE_ERROR_CODE, PARSE_ERROR);
    const Json* id_member = member(&message, "id");
    Json id = id_member != nullptr && (id_member->is_string() || id_member->is_number_integer()) ? *id_member : Json();
    std::string method;
    if (!string_of(member(&message, "method"), method)) {
        // A response to a request of ours (we send none) is passed over.
        if (message.is_object() && id_member != nullptr && (message.contains("result") || message.contains("error")))
            return;
        return send_error(out, id, INVALID_REQUEST_CODE, INVALID_REQUEST);
    }
    bool request = id_member != nullptr;
    const Json* params = member(&message, "params");
    if (method == "exit") {
        server.exited = true;
        server.exit_status = server.shut_down ? 0 : 1;
        return;
    }
    if (!server.initialized && method != "initialize") {
        if (request)
            send_error(out, id, NOT_INITIALIZED_CODE, NOT_INITIALIZED);
        return;
    }
    if (server.shut_down) {
        if (request)
            send_error(out, id, INVALID_REQUEST_CODE, SHUT_DOWN);
        return;
    }
    if (request) {
        if (method == "initialize" && server.initialized)
            return send_error(out, id, INVALID_REQUEST_CODE, INITIALIZED_AGAIN);
        if (method == "initialize")
            return initialize(server, id, params, out);
        if (method == "shutdown") {
            server.shut_down = true;
            server.documents.clear();
            return send_result(out, id, nullptr);
        }
        if (method == "textDocument/hover")
            return hover(server, id, params, out);
        if (method == "textDocument/formatting")
            return format_document(server, id, params, out);
        if (method == "textDocument/codeAction")
            return code_action(server, id, params, out);
        return send_error(out, id, METHOD_NOT_FOUND_CODE, NO_METHOD);
    }
    if (method == "textDocument/didOpen")
        did_open(server, params, out);
    else if (method == "textDocument/didChange")
        did_change(server, params, out);
    else if (method == "textDocument/didClose")
        did_close(server, params, out);
    // Any other notification (initialized, $/cancelRequest, ...) asks for nothing.
}

// One message's body; what was taken out of it is not kept after.
void handle(LanguageServer& server, std::string_view body, std::string& out)
{
    handle_message(server, body, out);
    server.message = SlimMessage{};
}

}  // namespace

void serve_bytes(LanguageServer& server, const char* bytes, std::size_t count, std::string& out)
{
    // What a frame that is no message is told, once.
    static constexpr struct {
        Frame::Kind kind;
        int code;
        const char* message;
    } FRAME_ERRORS[] = {
        {Frame::Kind::NoLength, PARSE_ERROR_CODE, BAD_HEADER},
        {Frame::Kind::BadLength, PARSE_ERROR_CODE, BAD_LENGTH},
        {Frame::Kind::NegativeLength, PARSE_ERROR_CODE, NEGATIVE_LENGTH},
        {Frame::Kind::TooLarge, INVALID_REQUEST_CODE, BODY_TOO_LARGE},
        {Frame::Kind::CutShort, PARSE_ERROR_CODE, CUT_SHORT},
    };
    add_bytes(server.reader, bytes, count);
    while (!server.exited) {
        Frame frame = next_frame(server.reader);
        if (frame.kind == Frame::Kind::None)
            return;
        if (frame.kind == Frame::Kind::Message) {
            handle(server, frame.body, out);
            continue;
        }
        for (const auto& error : FRAME_ERRORS) {
            if (error.kind == frame.kind)
                send_error(out, nullptr, error.code, error.message);
        }
    }
}
