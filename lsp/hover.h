// The hover feature: a dictionary's entry line tells its row and the row's
// size against its limit; a definition's key line tells its key and words.
#pragma once

#include <string>

#include "protocol_json.h"

void hover(LanguageServer& server, const Json& id, const Json* params, std::string& out);
