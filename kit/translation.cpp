#include "translation.h"

#include <cctype>
#include <clocale>
#include <climits>
#include <cstdio>
#include <cstring>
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

// The locale of each language the catalogs hold, for a tag without a region.
struct LanguageLocale {
    const char* language;
    const char* locale;
};
static constexpr LanguageLocale LANGUAGE_LOCALES[] = {{"ja", "ja_JP.UTF-8"}};

// Letters only, from 2 to 3 of them: the language or the region of a tag.
static bool read_subtag(const char*& at, char (&subtag)[4])
{
    std::size_t length = 0;
    while (std::isalpha(static_cast<unsigned char>(at[length])) && length < sizeof subtag - 1) {
        subtag[length] = at[length];
        ++length;
    }
    subtag[length] = '\0';
    at += length;
    return length >= 2;
}

bool use_language(const char* tag)
{
    const char* at = tag;
    char language[4], region[4] = "";
    bool read = read_subtag(at, language);
    if (read && (*at == '-' || *at == '_')) {
        ++at;
        read = read_subtag(at, region);
    }
    // What may follow is a character set or a modifier, which the locale
    // chosen here fixes: UTF-8.
    if (read && *at != '\0' && *at != '.' && *at != '@')
        read = false;
    if (read) {
        for (char& c : language)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (char& c : region)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        char locale[16];
        if (region[0] != '\0') {
            std::snprintf(locale, sizeof locale, "%s_%s.UTF-8", language, region);
            if (std::setlocale(LC_MESSAGES, locale))
                return true;
        }
        for (const LanguageLocale& known : LANGUAGE_LOCALES) {
            if (std::strcmp(known.language, language) == 0 && std::setlocale(LC_MESSAGES, known.locale))
                return true;
        }
    }
    std::setlocale(LC_MESSAGES, "C");
    return false;
}
