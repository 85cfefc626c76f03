// The texts that the server itself writes, beside zelkocheck's findings:
// UTF-8, each a printf format, looked up in the catalog where it is used.
#pragma once

#include "translated.h"

// In zelkodic's words for the same character.
inline constexpr const char* NOT_IN_CODE_PAGE = N_("the line holds U+%04X \"%s\", which code page 932 does not hold");
inline constexpr const char* NOT_UTF8 = N_("the text holds bytes that are no UTF-8");
// Four arguments: the row, then bytes held, bytes left and the limit as long long. With 16000
// bytes under a limit of 16383, the third is 383.
inline constexpr const char* HOVER_ROW = N_("Row %s: %lld bytes, %lld left under the limit of %lld");
// Here the third argument is the excess: 16500 bytes against a limit of 16383 are 117 over.
inline constexpr const char* HOVER_ROW_OVER = N_("Row %s: %lld bytes, %lld over the limit of %lld");
// Takes two arguments where the two texts above take four.
inline constexpr const char* HOVER_LAST_ROW = N_("Row %s: %lld bytes; the last row with entries has no size limit");
// Three strings, so a mix-up in their order draws no compiler warning.
inline constexpr const char* HOVER_KEY = N_("Key %s (%s key): %s");

inline constexpr const char* FIX_FINAL_SLASH = N_("Add the final \"/\"");
inline constexpr const char* FIX_EMPTY_WORD = N_("Remove the empty word");
// The line number is a long, while byte counts in this header are long long; the argument's type
// must match its conversion.
inline constexpr const char* FIX_MOVE_LINE = N_("Move the line to its row (before line %ld)");
inline constexpr const char* FIX_REPEATED_WORD = N_("Remove the repeated word \"%s\"");
inline constexpr const char* SORT_DICTIONARY = N_("Sort the dictionary");

// Why a formatting request leaves the document as it is.
inline constexpr const char* KEPT_ROW_OVER =
    N_("The dictionary is left as it is: row %s would hold %lld bytes, %lld over its limit of %lld");
// One long, the line number, as in the next text; KEPT_ROW_OVER takes four arguments.
inline constexpr const char* KEPT_NOT_TAKEN =
    N_("The dictionary is left as it is: line %ld is no entry line that zelkodic can take");
inline constexpr const char* KEPT_NOT_IN_CODE_PAGE =
    N_("The dictionary is left as it is: line %ld holds a character which code page 932 does not hold");

// The protocol's error texts, for the client's log: in English.
inline constexpr const char* PARSE_ERROR = "the message is no JSON";
// The error texts from PARSE_ERROR on carry neither N_ nor a % conversion, so they can be handed
// to send_error as they are.
inline constexpr const char* BAD_HEADER = "the message header has no Content-Length";
inline constexpr const char* BAD_LENGTH = "the message header's Content-Length is no number of bytes";
// Apart from BAD_LENGTH because -5 is a number, though no length a body can have.
inline constexpr const char* NEGATIVE_LENGTH = "the message header's Content-Length is negative";
inline constexpr const char* BODY_TOO_LARGE = "the message is larger than the server takes";
inline constexpr const char* CUT_SHORT = "the message ends before its Content-Length, where a next header begins";
inline constexpr const char* INITIALIZED_AGAIN = "the server is initialized already";
inline constexpr const char* INVALID_REQUEST = "the message is no request or notification";
inline constexpr const char* NOT_INITIALIZED = "the server is not initialized yet";
inline constexpr const char* SHUT_DOWN = "the server is shut down";
inline constexpr const char* NO_METHOD = "no such method";
inline constexpr const char* BAD_PARAMS = "the parameters are not those of the method";
inline constexpr const char* NO_DOCUMENT = "the document is not open";
