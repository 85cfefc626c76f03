// fuzz input layout: 1
// The language server's input: any byte stream of protocol messages. The
// first byte splits the rest into pieces, as a pipe hands them over; the
// server must answer or pass over everything, and never fail. Whatever
// came before, a good request sent after it is answered: no bad frame
// swallows the next.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    if (server.exited)
        return 0;
    static const std::string last = framed(R"({"jsonrpc":"2.0","id":"last-fuzz","method":"shutdown"})");
    serve_bytes(server, last.data(), last.size(), out);
    if (out.find(R"("id":"last-fuzz")") == std::string::npos)
        std::abort();
    return 0;
}
