// The name of the definition file, completed from the command line.
#pragma once

#include <string>

// Appends ".def" unless the last path component (after the last "\" or
// ":") has a "." and the whole name ends in "def". A "/" does not end the
// component. The result may be of any length.
std::string resolve_def_name(const char* name);
