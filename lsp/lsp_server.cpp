#include "lsp_server.h"

#include "code_actions.h"
#include "document_diagnostics.h"
#include "document_format.h"
#include "hover.h"
#include "protocol_json.h"
#include "server_messages.h"
#include "translation.h"

namespace {

void initialize(LanguageServer& server, const Json& id, const Json* params, std::string& out);

void shut_down(LanguageServer& server, const Json& id, const Json*, std::string& out)
{
    server.shut_down = true;
    server.documents.clear();
    send_result(out, id, nullptr);
}

// A notification's handler in the table's one shape.
template <void (*notified)(LanguageServer&, const Json*, std::string&)>
void notification(LanguageServer& server, const Json&, const Json* params, std::string& out)
{
    notified(server, params, out);
}

void formatting(LanguageServer& server, const Json& id, const Json* params, std::string& out)
{
    format_document(server, id, params, out);
}

// A method the server offers: a request is answered, a notification is
// not. Those that a client must be told of add what they offer to the
// capabilities that initialize announces: value (JSON) at the pointer
// capability; methods that share one capability may each add to it.
struct Method {
    const char* name;
    bool request;
    void (*handler)(LanguageServer& server, const Json& id, const Json* params, std::string& out);
    const char* capability;  // nullptr: none to announce
    const char* value;
};

constexpr Method METHODS[] = {
    {"initialize", true, initialize, nullptr, nullptr},
    {"shutdown", true, shut_down, nullptr, nullptr},
    {"textDocument/didOpen", false, notification<did_open>, "/textDocumentSync/openClose", "true"},
    {"textDocument/didChange", false, notification<did_change>, "/textDocumentSync/change", "2"},
    {"textDocument/didClose", false, notification<did_close>, "/textDocumentSync/openClose", "true"},
    {"textDocument/hover", true, hover, "/hoverProvider", "true"},
    {"textDocument/formatting", true, formatting, "/documentFormattingProvider", "true"},
    {"textDocument/codeAction", true, code_action, "/codeActionProvider/codeActionKinds", R"(["quickfix","source"])"},
};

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
    Json capabilities{{"positionEncoding", server.units == PositionUnits::Utf8 ? "utf-8" : "utf-16"}};
    for (const Method& method : METHODS) {
        if (method.capability != nullptr)
            capabilities[Json::json_pointer(method.capability)] = Json::parse(method.value);
    }
    send_result(out, id,
                Json{{"capabilities", capabilities}, {"serverInfo", {{"name", "zelko-language-server"}, {"version", ZELKO_VERSION}}}});
}

// One message's body, which its long texts are decoded in.
void handle_message(LanguageServer& server, char* bytes, std::size_t size, std::string& out)
{
    std::string_view body(bytes, size);
    LongTexts texts = take_long_texts(bytes, size, server.message);
    if (texts == LongTexts::NoJson)
        return send_error(out, nullptr, PARSE_ERROR_CODE, PARSE_ERROR);
    if (texts == LongTexts::Taken)
        body = server.message.body;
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
    if (request && method == "initialize" && server.initialized)
        return send_error(out, id, INVALID_REQUEST_CODE, INITIALIZED_AGAIN);
    for (const Method& known : METHODS) {
        if (known.request == request && method == known.name)
            return known.handler(server, id, params, out);
    }
    if (request)
        send_error(out, id, METHOD_NOT_FOUND_CODE, NO_METHOD);
    // Any other notification (initialized, $/cancelRequest, ...) asks for nothing.
}

// One message's body; what was taken out of it is not kept after.
void handle(LanguageServer& server, char* bytes, std::size_t size, std::string& out)
{
    handle_message(server, bytes, size, out);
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
            handle(server, body_bytes(server.reader, frame), frame.body.size(), out);
            continue;
        }
        for (const auto& error : FRAME_ERRORS) {
            if (error.kind == frame.kind)
                send_error(out, nullptr, error.code, error.message);
        }
    }
}
