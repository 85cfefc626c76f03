// The library's UTF-8 and Shift-JIS conversions: the project's strict
// converter (text.h), its fault put into an Error.
#include "zelko/sjis.h"

#include "text.h"

namespace zelko {

namespace {

// Hands the result of a conversion of the size bytes at input back as
// the public functions do: written set on success, error filled on failure.
bool handed_back(const Converted& converted, const char* input, std::size_t size, std::size_t& written, Error& error)
{
    written = 0;
    if (converted.fault != TextFault::None) {
        describe_fault(converted, input, size, error.text, sizeof error.text);
        return false;
    }
    written = converted.written;
    return true;
}

}  // namespace

bool utf8_to_sjis(const char* utf8, std::size_t size, char* out, std::size_t room, std::size_t& written, Error& error)
{
    return handed_back(convert_to_sjis(utf8, size, out, room), utf8, size, written, error);
}

bool sjis_to_utf8(const char* sjis, std::size_t size, char* out, std::size_t room, std::size_t& written, Error& error)
{
    return handed_back(convert_to_utf8(sjis, size, out, room), sjis, size, written, error);
}

}  // namespace zelko
