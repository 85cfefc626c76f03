// fuzz input layout: 1
// The language server's input: any byte stream of protocol messages. The
// first byte splits the rest into pieces, as a pipe hands them over; the
// server must answer or pass over everything, and never fail.
#include <cstddef>
#include <cstdint>
#include <string>

#include "lsp_server.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    std::size_t piece = data[0] + 1;
    LanguageServer server;
    std::string out;
    for (std::size_t at = 1; at < size && !server.exited; at += piece) {
        std::size_t count = size - at < piece ? size - at : piece;
        serve_bytes(server, reinterpret_cast<const char*>(data) + at, count, out);
        out.clear();
    }
    return 0;
}
