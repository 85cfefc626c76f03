// Messages in the language of the running program: looked up in the
// catalog of the text domain "zelko", which the zelko programs bind. A
// program that never sets its locale, as one that links libzelko may not,
// gets them as written, in English.
#pragma once

#include <libintl.h>

#define ZELKO_TEXT_DOMAIN "zelko"
// A text looked up in the catalog.
#define _(text) dgettext(ZELKO_TEXT_DOMAIN, text)
// A text marked for the catalog where it is written, looked up where it is
// used.
#define N_(text) text
// A sentence that counts: the catalog's form for count.
#define P_(one, many, count) dngettext(ZELKO_TEXT_DOMAIN, one, many, count)
// The two forms of a counted phrase marked for the catalog, looked up with
// P_ where the count is known.
#define NP_(one, many) one, many
