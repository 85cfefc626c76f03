// Messages in the user's language: every text a person reads goes through
// the catalog of the text domain "zelko", chosen by the locale of the
// environment (LC_ALL, LC_MESSAGES, LANG, LANGUAGE). The source texts are
// English; what an editor or a script reads (FILE:LINE:COL:, error:,
// warning:, note:, the dumps' field names) is never marked.
#pragma once

#include <libintl.h>

inline constexpr const char* TEXT_DOMAIN = "zelko";

// A text looked up in the catalog.
#define _(text) dgettext(TEXT_DOMAIN, text)
// A text marked for the catalog where it is written, looked up where it is
// printed: a table's entries.
#define N_(text) text
// A sentence that counts: the catalog's form for count.
#define P_(one, many, count) dngettext(TEXT_DOMAIN, one, many, count)

// The first step of a program's main, before anything is printed: the
// messages' locale taken from the environment and nothing else (every
// byte rule keeps the C locale), the catalogs found beside the program
// (BIN/../share/locale, as installed and as built), and the texts given in
// UTF-8 whatever the locale's own character set.
void start_translation();
