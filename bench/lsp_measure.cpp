// The measuring program of bench/lsp-bench: opens FILE (UTF-8) in
// zelko-language-server, then RUNS times, paired: the wall time from a
// didChange to its publishDiagnostics, and the wall time of zelkocheck on
// the Shift-JIS file SJIS. The change is one line, LINE; with "full" the
// whole text sent with its middle line changed, as an editor that sends
// its whole text for each change sends it; with "new" the whole text sent
// with an empty line first and last, or without them, so that no line at
// either end stays. Prints the median of the ratios, the medians of each,
// and the diagnostics published.
//   lsp_measure SERVER ZELKOCHECK SJIS UTF8 LINE|full|new RUNS
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// These are the parent's ends of the two pipes to the server, set in main after the fork; send
// writes to the first and wait_for reads from the second.
static int to_server, from_server;
// Holds bytes read from the server but not yet consumed. It lasts between calls because one read
// may bring half a message or several at once.
static std::string pending;

static std::string framed(const std::string& body)
{
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

static void send_bytes(const std::string& bytes)
{
    for (std::size_t at = 0; at < bytes.size();) {
        ssize_t n = write(to_server, bytes.data() + at, bytes.size() - at);
        if (n <= 0)
            std::exit(1);
        at += static_cast<std::size_t>(n);
    }
}

static void send(const std::string& body)
{
    send_bytes(framed(body));
}

// Reads messages until one holding needle; the diagnostics of the last
// publish read.
static long diagnostics = 0;

static void wait_for(const char* needle)
{
    char chunk[1 << 16];
    for (;;) {
        std::size_t end = pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            std::size_t length = std::stoul(pending.substr(pending.find(':') + 1));
            if (pending.size() >= end + 4 + length) {
                bool hit = pending.compare(end + 4, length, needle) != 0 &&
                           pending.substr(end + 4, length).find(needle) != std::string::npos;
                if (hit) {
                    diagnostics = 0;
                    for (std::size_t at = pending.find("\"severity\"", end); at < end + 4 + length;
                         at = pending.find("\"severity\"", at + 1))
                        ++diagnostics;
                }
                pending.erase(0, end + 4 + length);
                if (hit)
                    return;
                continue;
            }
        }
        ssize_t n = read(from_server, chunk, sizeof chunk);
        if (n <= 0)
            std::exit(1);
        pending.append(chunk, static_cast<std::size_t>(n));
    }
}

static std::string json_string(const std::string& text)
{
    std::string out = "\"";
    for (char c : text) {
        // Quotes and backslashes are escaped, and CR is dropped, so CR LF arrives as a lone LF and
        // line numbers stay the same. Bytes from 0x80 up pass through as UTF-8.
        if (c == '"' || c == '\\')
            out += '\\', out += c;
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            continue;
        else if (static_cast<unsigned char>(c) < 0x20) {
            char e[8];
            std::snprintf(e, sizeof e, "\\u%04x", c);
            out += e;
        } else
            out += c;
    }
    return out + "\"";
}

static double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

static double median(std::vector<double> v)
{
    // v is a copy, so the caller's order survives the sort. An even count gives the upper middle
    // value: 1, 2, 3, 4 gives 3. v must not be empty.
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

int main(int argc, char** argv)
{
    if (argc != 7)
        return 2;
    const char* zelkocheck = argv[2];
    const char* sjis = argv[3];
    bool full = std::string(argv[5]) == "full";
    bool renewed = std::string(argv[5]) == "new";
    long line = std::atol(argv[5]);
    int runs = std::atoi(argv[6]);
    std::ifstream in(argv[4], std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    std::string utf8 = text.str();

    int a[2], b[2];
    if (pipe(a) != 0 || pipe(b) != 0)
        return 1;
    if (fork() == 0) {
        dup2(a[0], 0);
        dup2(b[1], 1);
        close(a[1]);
        close(b[0]);
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    close(a[0]);
    close(b[1]);
    to_server = a[1];
    from_server = b[0];
    send(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
    wait_for("\"id\":1");
    send(R"({"jsonrpc":"2.0","method":"textDocument/didOpen","params":{"textDocument":{"uri":"file:///bench/zelko.dic","languageId":"zelko-dictionary","version":1,"text":)" +
         json_string(utf8) + "}}}");
    wait_for("publishDiagnostics");

    std::vector<double> ratios, server_times, check_times;
    long published = 0;
    // The texts a whole change alternates with the text opened.
    std::string other;
    if (full) {
        std::size_t middle = 0;
        for (long newlines = std::count(utf8.begin(), utf8.end(), '\n') / 2; newlines > 0; --newlines)
            middle = utf8.find('\n', middle) + 1;
        other = utf8.substr(0, middle) + "x" + utf8.substr(middle);
    } else if (renewed) {
        other = "\n" + utf8 + "\n";
    }
    std::string whole[2] = {json_string(other), json_string(utf8)};
    for (int run = 0; run < runs; ++run) {
        // Types one character at the start of the line's first word, then
        // takes it back: each change is one line, and the file stays as it
        // was; a whole change so too, every second run.
        std::string head = R"({"jsonrpc":"2.0","method":"textDocument/didChange","params":{"textDocument":{"uri":"file:///bench/zelko.dic","version":)" +
                           std::to_string(run + 2) + R"(},"contentChanges":[)";
        std::string change =
            full || renewed ? head + R"({"text":)" + whole[run % 2] + "}]}}"
                 : head + R"({"range":{"start":{"line":)" + std::to_string(line) + R"(,"character":0},"end":{"line":)" +
                       std::to_string(line) +
                       (run % 2 == 0 ? R"(,"character":0}},"text":"x"}]}})" : R"(,"character":1}},"text":""}]}})");
        // Framed before the clock starts: the time is the server's.
        std::string bytes = framed(change);
        auto start = std::chrono::steady_clock::now();
        send_bytes(bytes);
        wait_for("publishDiagnostics");
        published = diagnostics;
        double server_time = seconds_since(start);

        start = std::chrono::steady_clock::now();
        pid_t pid = fork();
        if (pid == 0) {
            int null = open("/dev/null", O_WRONLY);
            dup2(null, 1);
            execl(zelkocheck, zelkocheck, "--max-errors", "0", sjis, static_cast<char*>(nullptr));
            _exit(127);
        }
        waitpid(pid, nullptr, 0);
        double check_time = seconds_since(start);
        server_times.push_back(server_time);
        check_times.push_back(check_time);
        ratios.push_back(server_time / check_time);
    }
    send(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
    wait_for("\"id\":2");
    send(R"({"jsonrpc":"2.0","method":"exit"})");
    std::printf("%.3f %.6f %.6f %ld\n", median(ratios), median(server_times), median(check_times), published);
    return 0;
}
