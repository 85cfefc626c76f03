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

bool position_of(const Json* json, TextPosition& position)
{
    return number_of(member(json, "line"), position.line) && number_of(member(json, "character"), position.character);
}

Json position_json(long line, long character)
{
    return Json{{"line", line}, {"character", character}};
}

namespace {

// The units of offset in line of the document.
long units_at(const LanguageServer& server, const OpenDocument& document, long line, std::size_t offset)
{
    return units_of_offset(document.text[static_cast<std::size_t>(line)], offset, server.units);
}

}  // namespace

Json range_json(const LanguageServer& server, const OpenDocument& document, long line, std::size_t from,
                std::size_t to)
{
    return Json{{"start", position_json(line, units_at(server, document, line, from))},
                {"end", position_json(line, units_at(server, document, line, to))}};
}

// The document a request's params name, or nullptr.
OpenDocument* document_of(LanguageServer& server, const Json* params, std::string& uri)
{
    if (!string_of(member(member(params, "textDocument"), "uri"), uri))
        return nullptr;
    auto found = server.documents.find(uri);
    return found == server.documents.end() ? nullptr : &found->second;
}

