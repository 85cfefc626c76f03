// The server's memory, counted at every allocation of this program: what a
// large document holds between messages and what a message takes at its
// peak, against the bytes of its text as the client sends it (UTF-8).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "kana_rows.h"
#include "lsp_server.h"
#include "text.h"

namespace {

std::size_t live = 0;
std::size_t peak = 0;

// Each block is counted at its size as asked, kept in front of it.
constexpr std::size_t FRONT = alignof(std::max_align_t);

}  // namespace

void* operator new(std::size_t size)
{
    char* block = static_cast<char*>(std::malloc(size + FRONT));
    if (block == nullptr)
        throw std::bad_alloc();
    std::memcpy(block, &size, sizeof size);
    live += size;
    peak = live > peak ? live : peak;
    return block + FRONT;
}

void operator delete(void* block) noexcept
{
    if (block == nullptr)
        return;
    char* front = static_cast<char*>(block) - FRONT;
    std::size_t size;
    std::memcpy(&size, front, sizeof size);
    live -= size;
    std::free(front);
}

void* operator new[](std::size_t size)
{
    return operator new(size);
}

void operator delete[](void* block) noexcept
{
    operator delete(block);
}

void operator delete(void* block, std::size_t) noexcept
{
    operator delete(block);
}

void operator delete[](void* block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

// Bounds on a document's memory, in bytes of its text.
constexpr double HELD_BETWEEN_MESSAGES = 3;
constexpr double FULL_CHANGE_PEAK = 6;
constexpr double FORMATTING_PEAK = 8;

// A clean dictionary of about size bytes of UTF-8: every row within its
// limit, the last one holding the rest, each reading once, one to three
// kanji words an entry, as a real one has them.
std::string dictionary_text(std::size_t size)
{
    std::string sjis;
    unsigned state = 7;
    auto next = [&state](unsigned n) {
        state = state * 1103515245u + 12345u;
        return (state >> 8) % n;
    };
    std::size_t wanted = size / 3 * 2;  // Shift-JIS takes two bytes where UTF-8 takes three
    for (int row = 0; row < ROW_COUNT; ++row) {
        std::size_t start = sjis.size();
        std::size_t room = row + 1 < ROW_COUNT ? 15000 : wanted - std::min(wanted, sjis.size());
        for (unsigned entry = 0; sjis.size() - start < room; ++entry) {
            sjis += ':';
            sjis.append(KANA_ROWS[row], 2);
            // The entry's number in hiragana digits: a reading of its own.
            for (unsigned n = entry; ; n /= 80) {
                sjis += '\x82';
                sjis += static_cast<char>(0x9F + n % 80);
                if (n < 80)
                    break;
            }
            sjis += ";/";
            for (unsigned w = 1 + next(3); w > 0; --w) {
                sjis += static_cast<char>(0x89 + next(0x0F));  // level 1, whose codes are whole
                sjis += static_cast<char>(0x40 + next(0x3E));
                sjis += '/';
            }
            sjis += '\n';
        }
    }
    std::string utf8(sjis.size() * 2, '\0');
    Converted converted = convert_to_utf8(sjis.data(), sjis.size(), utf8.data(), utf8.size());
    EXPECT_EQ(converted.fault, TextFault::None);
    utf8.resize(converted.written);
    return utf8;
}

std::string json_text(const std::string& text)
{
    std::string out = "\"";
    for (char c : text)
        out += c == '\n' ? std::string("\\n") : std::string(1, c);
    return out + "\"";
}

// The memory the server holds for the large document, and its peak over
// the messages: the test's own strings stand apart.
struct Held {
    std::size_t now = 0;
    std::size_t peak = 0;
};

// Sends one message whole, in the pieces a pipe hands over.
void serve(LanguageServer& server, const std::string& body, Held& held)
{
    std::string bytes = framed(body);
    std::string out;
    out.reserve(1 << 16);
    std::size_t before = live;
    peak = live;
    for (std::size_t at = 0; at < bytes.size(); at += 1 << 16)
        serve_bytes(server, bytes.data() + at, std::min<std::size_t>(1 << 16, bytes.size() - at), out);
    EXPECT_TRUE(out.find("publishDiagnostics") != std::string::npos || out.find("\"result\"") != std::string::npos);
    held.peak = held.now + (peak - before);
    std::string().swap(out);
    held.now += live - before;
}

std::string opened(const std::string& uri, const std::string& text)
{
    return R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":")" + uri +
           R"(","languageId":"zelko-dictionary","version":1,"text":)" + json_text(text) + "}}}";
}

// A change that sends the whole text, JSON already.
std::string changed(const std::string& text)
{
    return R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":)"
           R"({"uri":"file:///z.dic","version":2},"contentChanges":[{"text":)" + text + "}]}}";
}

TEST(ServerMemory, ALargeDocumentWithinItsBounds)
{
    LanguageServer server;
    Held small;
    serve(server, R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})", small);
    // A small document first: what the checks allocate once, on first use,
    // is the program's and not the document's.
    serve(server, opened("file:///small.dic", ":\xE3\x81\x82;/x/\n"), small);

    std::string text = dictionary_text(4 << 20);
    ASSERT_GT(text.size(), 3u << 20);
    double size = static_cast<double>(text.size());
    struct Step {
        const char* what;
        std::string body;
        double peak;  // bound, in bytes of the text
    } steps[] = {
        {"open", opened("file:///z.dic", text), FULL_CHANGE_PEAK},
        {"formatting", R"({"jsonrpc":"2.0","id":4,"method":"textDocument/formatting","params":)"
                       R"({"textDocument":{"uri":"file:///z.dic"},"options":{}}})",
         FORMATTING_PEAK},
        // Its middle line changed: the lines alike at both ends stay.
        {"a full change", changed(json_text(text.substr(0, text.size() / 2) + "x" + text.substr(text.size() / 2))),
         FULL_CHANGE_PEAK},
        // No line alike at either end: the document is made anew.
        {"a whole new text", changed(json_text("\n" + text + "\n")), FULL_CHANGE_PEAK},
    };
    Held held;
    for (const Step& step : steps) {
        serve(server, step.body, held);
        EXPECT_LE(held.peak, step.peak * size) << step.what << ": a peak of " << held.peak / size << " x";
        EXPECT_LE(held.now, HELD_BETWEEN_MESSAGES * size) << step.what << ": " << held.now / size << " x held after";
    }
}

}  // namespace
