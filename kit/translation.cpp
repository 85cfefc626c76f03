#include "translation.h"

#include <clocale>
#include <climits>
#include <string>
#include <unistd.h>

// Where the catalogs lie from the directory of the running program.
static constexpr const char* CATALOGS_FROM_PROGRAM = "/../share/locale";

// The directory of the running program; empty when the system does not say.
static std::string program_directory()
{
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof path - 1))
        return {};
    std::string program(path, static_cast<std::size_t>(length));
    std::size_t slash = program.rfind('/');
    return slash == std::string::npos ? std::string() : program.substr(0, slash);
}

void start_translation()
{
    std::setlocale(LC_MESSAGES, "");
    std::string directory = program_directory();
    // Without it the C library's own directory is searched, where an
    // installed package's catalogs lie too.
    if (!directory.empty())
        bindtextdomain(ZELKO_TEXT_DOMAIN, (directory + CATALOGS_FROM_PROGRAM).c_str());
    bind_textdomain_codeset(ZELKO_TEXT_DOMAIN, "UTF-8");
    // The C library's own texts (strerror) come in the same language.
    bind_textdomain_codeset("libc", "UTF-8");
}
