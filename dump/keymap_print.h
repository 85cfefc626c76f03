// The view of a keymap for a person.
#pragma once

#include <cstdio>

#include "zelko/zelko.h"

// Writes the G flag, the number of key records, then one line per record
// in file order: the key's name and its five words, each in double quotes
// so that an empty word shows as "".
void print_keymap(const zelko_keymap* keymap, std::FILE* out);
