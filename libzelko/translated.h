// The library's messages in the language of the program that links it:
// looked up in the catalog of the text domain "zelko", which the zelko
// programs bind. A program that never sets its locale gets them as
// written, in English.
#pragma once

#include <libintl.h>

#define ZELKO_TEXT_DOMAIN "zelko"
// A text looked up in the catalog.
#define _(text) dgettext(ZELKO_TEXT_DOMAIN, text)
// A text marked for the catalog where it is written, looked up where it is
// used.
#define N_(text) text
