// The JSON of the protocol that every method of the server reads and
// writes: members read without throwing, positions and ranges, and the
// framed messages sent back.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "diagnostic_text.h"
#include "lsp_server.h"

using Json = nlohmann::json;

// The protocol's error codes.
inline constexpr int PARSE_ERROR_CODE = -32700;
inline constexpr int INVALID_REQUEST_CODE = -32600;
inline constexpr int METHOD_NOT_FOUND_CODE = -32601;
inline constexpr int INVALID_PARAMS_CODE = -32602;
inline constexpr int NOT_INITIALIZED_CODE = -32002;

void send(std::string& out, const Json& message);
void send_error(std::string& out, const Json& id, int code, const char* message);
void send_result(std::string& out, const Json& id, const Json& result);

// The member name of an object, or nullptr: nothing here throws.
const Json* member(const Json* json, const char* name);
bool string_of(const Json* json, std::string& out);
bool number_of(const Json* json, long& out);
// A document's text in member "text" at path: taken out of the message
// before it was parsed when long, else the string itself.
bool text_of(const LanguageServer& server, const Json* json, const std::string& path, std::string_view& text);
bool position_of(const Json* json, TextPosition& position);

Json position_json(long line, long character);
Json span_json(Span span);
// Bytes [from, to) of line of the document, in the server's units.
Json range_json(const LanguageServer& server, const OpenDocument& document, long line, std::size_t from,
                std::size_t to);

// The document a request's params name, or nullptr; uri is set either way
// when the params name one.
OpenDocument* document_of(LanguageServer& server, const Json* params, std::string& uri);
