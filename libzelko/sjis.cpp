// The library's UTF-8 and Shift-JIS conversions: thin calls into the
// project's one converter (text.h), its fault put into a zelko_error.
#include <cstring>

#include "failure.h"
#include "text.h"
#include "zelko/zelko.h"

namespace {

// Hands the result of a conversion of the size bytes at input back as the
// public functions do: written set on success, error filled on failure.
zelko_status handed_back(const Converted& converted, const char* input, std::size_t size, size_t* written,
                         zelko_error* error)
{
    if (written)
        *written = 0;
    zelko_status status = ZELKO_OK;
    switch (converted.fault) {
    case TextFault::None:
        if (written)
            *written = converted.written;
        return ZELKO_OK;
    case TextFault::NoConverter:
        status = ZELKO_NO_CONVERTER;
        break;
    case TextFault::NoRoom:
        status = ZELKO_NO_ROOM;
        break;
    case TextFault::NotUtf8:
    case TextFault::NoSjisCode:
    case TextFault::NotSjisByte:
    case TextFault::NotSjisPair:
    case TextFault::CutSjis:
        status = ZELKO_BAD_TEXT;
        break;
    }
    if (error) {
        error->status = status;
        describe_fault(converted, input, size, error->message, sizeof error->message);
    }
    return status;
}

}  // namespace

extern "C" {

zelko_status zelko_utf8_to_sjis(const char* utf8, size_t size, char* out, size_t room, size_t* written,
                                zelko_error* error)
{
    if ((!utf8 && size > 0) || (!out && room > 0))
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_utf8_to_sjis: a null argument");
    return handed_back(convert_to_sjis(utf8, size, out, room), utf8, size, written, error);
}

zelko_status zelko_sjis_to_utf8(const char* sjis, size_t size, char* out, size_t room, size_t* written,
                                zelko_error* error)
{
    if ((!sjis && size > 0) || (!out && room > 0))
        return zelko::fail(error, ZELKO_BAD_ARGUMENT, "zelko_sjis_to_utf8: a null argument");
    return handed_back(convert_to_utf8(sjis, size, out, room), sjis, size, written, error);
}

}  // extern "C"
