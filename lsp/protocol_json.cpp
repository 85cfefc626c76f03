/*
 * Reads members out of parsed JSON without throwing, and builds the framed answers sent back. The
 * readers take a pointer that may be null and return false or nullptr for null or a wrong type, so
 * lookups nest: document_of asks for textDocument, then uri, and tests only the end. Answers are
 * built as Json, turned into text and appended to the caller's out, so several can gather there.
 */
#include "protocol_json.h"

namespace {

// JSON as text; a string that is no UTF-8 is mended rather than refused.
std::string text_of(const Json& json)
{
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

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
    // The parser holds a number without a minus sign as unsigned, and a huge one would turn
    // negative if read as signed. Both branches clamp: 4294967296 comes out as 2147483647, and
    // -3000000000 as -2147483647.
    if (json->is_number_unsigned()) {
        auto value = json->get<unsigned long long>();
        out = value > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<long>(value);
    } else {
        auto value = json->get<long long>();
        out = value > 0x7FFFFFFF ? 0x7FFFFFFF : value < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<long>(value);
    }
    return true;
}

bool text_of(const LanguageServer& server, const Json* json, const std::string& path, std::string_view& text)
{
    if (json == nullptr || !json->is_string())
        return false;
    const std::string& parsed = json->get_ref<const std::string&>();
    // An empty string may stand where a long text was taken out before parsing, so path is looked
    // up first. The view owns nothing: it holds only as long as the JSON or the server's message
    // behind it.
    const std::string_view* taken = parsed.empty() ? long_text_at(server.message, path) : nullptr;
    text = taken != nullptr ? *taken : std::string_view(parsed);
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

// The document a request's params name, or nullptr.
OpenDocument* document_of(LanguageServer& server, const Json* params, std::string& uri)
{
    if (!string_of(member(member(params, "textDocument"), "uri"), uri))
        return nullptr;
    auto found = server.documents.find(uri);
    return found == server.documents.end() ? nullptr : &found->second;
}

