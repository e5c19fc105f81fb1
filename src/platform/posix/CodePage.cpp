#include "CodePage.h"

#include <cerrno>
#include <cstdio>
#include <iconv.h>

namespace Platform {

std::optional<std::string> CodePageToUtf8(std::string_view bytes, int codePage) {
    char name[32];
    if (codePage == 10000)
        std::snprintf(name, sizeof name, "MACINTOSH");
    else
        std::snprintf(name, sizeof name, "CP%d", codePage);
    iconv_t cd = iconv_open("UTF-8", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    char* in = const_cast<char*>(bytes.data()); // iconv's interface; it does not write the input
    std::size_t inLeft = bytes.size();
    char buffer[256];
    while (inLeft > 0) {
        char* o = buffer;
        std::size_t oLeft = sizeof buffer;
        const std::size_t done = iconv(cd, &in, &inLeft, &o, &oLeft);
        out.append(buffer, static_cast<std::size_t>(o - buffer));
        if (done != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) continue;
        // An invalid or incomplete sequence: one replacement for its first byte.
        out += "\xEF\xBF\xBD";
        ++in;
        --inLeft;
    }
    iconv_close(cd);
    return out;
}

} // namespace Platform
