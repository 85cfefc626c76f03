// The code actions: the sure fixes of the findings in a range, and the
// sort of a whole dictionary.
#pragma once

#include <string>

#include "protocol_json.h"

void code_action(LanguageServer& server, const Json& id, const Json* params, std::string& out);
