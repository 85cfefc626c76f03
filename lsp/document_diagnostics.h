// The diagnosis feature: each document that is opened or changed is
// diagnosed, and its findings published; a closed one's are taken back.
#pragma once

#include <string>

#include "protocol_json.h"

// A finding as a diagnostic, for a code action.
Json diagnostic_json(const LanguageServer& server, const OpenDocument& document, const LineFinding& finding);

void did_open(LanguageServer& server, const Json* params, std::string& out);
void did_change(LanguageServer& server, const Json* params, std::string& out);
void did_close(LanguageServer& server, const Json* params, std::string& out);
