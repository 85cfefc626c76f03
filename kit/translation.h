// Messages in the user's language: every text a person reads goes through
// the catalog of the text domain "zelko", chosen by the locale of the
// environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE). The source texts are
// English; what an editor or a script reads (FILE:LINE:COL:, error:,
// warning:, note:, the dumps' field names) is never marked.
#pragma once

#include "translated.h"

// The first step of a program's main, before anything is printed: the
// messages' locale taken from the environment and nothing else (every
// byte rule keeps the C locale), the catalogs found beside the program
// (BIN/../share/locale, as installed and as built), and the texts given in
// UTF-8 whatever the locale's own character set.
void start_translation();

// For a program told its user's language by a peer (the language server's
// client): the messages' locale of the language tag ("ja", "ja-JP"), as
// the system has it. False, with English messages, when the tag is no tag
// or the system has no locale of it.
bool use_language(const char* tag);
