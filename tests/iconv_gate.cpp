// A stand-in for iconv_open that a test preloads into a program: the C
// library has no converter at all, as on a system installed without them.
#include <cerrno>
#include <iconv.h>

extern "C" iconv_t iconv_open(const char*, const char*)
{
    errno = EINVAL;
    return reinterpret_cast<iconv_t>(-1);
}
