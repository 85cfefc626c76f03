// The mend of a whole dictionary: what zelkodic would make of it, for the
// formatting request and the code action that sorts it. Writes nothing
// itself: what is to be sent comes back as bytes.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "lsp_server.h"

// Answers a formatting request (id, params) into out: the edit to the
// mended text, or none, with a message that says why the document is left
// as it is when it cannot be mended.
void format_document(const LanguageServer& server, const nlohmann::json& id, const nlohmann::json* params,
                     std::string& out);

// Appends to actions the code action "Sort the dictionary" of the
// document a code action request's params name, where the mend would
// change it.
void add_sort_action(const LanguageServer& server, const nlohmann::json* params, nlohmann::json& actions);
