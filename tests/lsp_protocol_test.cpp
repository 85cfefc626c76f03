// zelko-language-server driven over a pipe, as an editor drives it: each
// case sends its recorded messages and checks the replies.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "test_support.h"

namespace {

using Json = nlohmann::json;

// A running server with pipes to its standard input and output.
struct Server {
    // The child's process id, -1 until fork() gives one; finish() waits on it and kills it if need
    // be.
    pid_t pid = -1;
    // Write end of the pipe into the server's standard input. Closing it, as finish() does, is how
    // the server sees the end of its input.
    int to = -1;
    int from = -1;
    std::string pending;  // bytes read and not yet a whole message
};

// The server, in English unless environment (name, value) says otherwise.
Server start_server(const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    // Both pipes are named from the server's side: in[0] becomes its standard input and out[1] its
    // standard output, so the test keeps in[1] and out[0].
    int in[2], out[2];
    EXPECT_EQ(pipe(in), 0);
    EXPECT_EQ(pipe(out), 0);
    Server server;
    server.pid = fork();
    if (server.pid == 0) {
        dup2(in[0], 0);
        dup2(out[1], 1);
        // The child drops its copies of the test's ends. With in[1] still open in the server
        // itself, the close in finish() would not bring its input to an end.
        close(in[1]);
        close(out[0]);
        // LC_ALL, LC_MESSAGES and LANGUAGE outrank LANG, so one inherited from the shell running
        // the tests would change the language of the messages. They are cleared before LANG is
        // set.
        for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"})
            unsetenv(name);
        setenv("LANG", "C.UTF-8", 1);
        // Set after the defaults, so a variable given by the caller wins over LANG above.
        for (const auto& [name, value] : environment)
            setenv(name.c_str(), value.c_str(), 1);
        execl(SERVER_PATH, SERVER_PATH, static_cast<char*>(nullptr));
        // Reached only when execl fails. _exit leaves the forked copy of the test program without
        // running its exit handlers or flushing its buffers a second time; finish() then returns
        // 127.
        _exit(127);
    }
    // The child's ends are closed here too. If out[1] stayed open in the test, read() would not
    // report the end of output after a server died, and receive() would wait out its whole
    // deadline.
    close(in[0]);
    close(out[1]);
    server.to = in[1];
    server.from = out[0];
    return server;
}

void send_raw(Server& server, const std::string& bytes)
{
    // The bytes go out unframed and unchecked, which lets a case send a broken header or two
    // frames at once. A failed ASSERT returns from this function alone; the calling test goes on.
    ASSERT_EQ(write(server.to, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
}

std::string framed(const std::string& body)
{
    // size() counts bytes, which is what Content-Length holds: a body with か in it counts three
    // for that character.
    return "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

void send(Server& server, const Json& message)
{
    std::string body = message.dump();
    send_raw(server, "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
}

// The next message from the server, or null after 10 s without one.
Json receive(Server& server)
{
    // One deadline covers the whole message, so output that trickles in does not extend the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        std::size_t end = server.pending.find("\r\n\r\n");
        if (end != std::string::npos) {
            // Reads the number after the first colon, which takes Content-Length to be the first
            // header of a reply. In "Content-Length: 52" the colon is at 14; stoul skips the space
            // and stops at the CR, giving 52.
            std::size_t length = std::stoul(server.pending.substr(server.pending.find(':') + 1, end));
            // The 4 is the blank line "\r\n\r\n". With the header ending at 18 and a length of 52,
            // the message is whole once 74 bytes are pending; until then the loop reads more.
            if (server.pending.size() >= end + 4 + length) {
                Json message = Json::parse(server.pending.substr(end + 4, length));
                // Just the returned message is taken off. When one read brings diagnostics and a
                // reply together, the second stays pending for the next call.
                server.pending.erase(0, end + 4 + length);
                return message;
            }
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd wait{server.from, POLLIN, 0};
        // The time left is tested before poll() is called, because a negative timeout would make
        // poll() wait without limit.
        if (left.count() <= 0 || poll(&wait, 1, static_cast<int>(left.count())) <= 0)
            return nullptr;
        char chunk[65536];
        ssize_t got = read(server.from, chunk, sizeof chunk);
        // Zero means the server has closed its output, so null comes back at once instead of after
        // the deadline.
        if (got <= 0)
            return nullptr;
        server.pending.append(chunk, static_cast<std::size_t>(got));
    }
}

// The exit status, or -1 when the server does not end within 10 s.
int finish(Server& server)
{
    // A server that was sent no "exit" still gets the end of its input here. The loop below then
    // polls 1000 times at 10 ms, which makes the 10 s.
    close(server.to);
    for (int i = 0; i < 1000; ++i) {
        int status = 0;
        // With WNOHANG waitpid returns 0 while the child runs, and its pid once it has ended,
        // which also reaps it.
        if (waitpid(server.pid, &status, WNOHANG) == server.pid) {
            close(server.from);
            // A server ended by a signal has no exit status and gives -1 as well, so a crash fails
            // any comparison with 0 or 1.
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        usleep(10000);
    }
    kill(server.pid, SIGKILL);
    // This wait blocks, but not for long after SIGKILL; it keeps a zombie from outliving the test.
    waitpid(server.pid, nullptr, 0);
    close(server.from);
    return -1;
}

// A message with an id is owed a reply, and the caller has to receive() it before the next one it
// cares about. Null params are sent as an explicit "params": null.
Json request(int id, const char* method, const Json& params)
{
    return Json{{"jsonrpc", "2.0"}, {"id", id}, {"method", method}, {"params", params}};
}

// Without an id no reply is owed. didOpen and didChange still make the server publish diagnostics,
// which the tests read before they look for another reply.
Json notification(const char* method, const Json& params)
{
    return Json{{"jsonrpc", "2.0"}, {"method", method}, {"params", params}};
}

// Lines and characters count from 0 and the end is exclusive, so equal start and end mark a point
// of insertion. The unit of a character is the encoding agreed on in initialize.
Json range(int l0, int c0, int l1, int c1)
{
    return Json{{"start", {{"line", l0}, {"character", c0}}}, {"end", {{"line", l1}, {"character", c1}}}};
}

// Just a name for the document: no test here creates the file, since the text travels in didOpen
// and didChange.
const char* URI = "file:///work/zelko.dic";

// An initialized server, offered UTF-8 positions or not.
Server initialized_server(bool utf8)
{
    Server server = start_server();
    // UTF-8 is offered second, after UTF-16, and is still expected to be chosen. With no offer the
    // protocol's default, UTF-16, has to hold.
    Json capabilities = utf8 ? Json{{"general", {{"positionEncodings", {"utf-16", "utf-8"}}}}} : Json::object();
    send(server, request(1, "initialize", {{"capabilities", capabilities}}));
    Json reply = receive(server);
    EXPECT_EQ(reply["id"], 1);
    EXPECT_EQ(reply["result"]["capabilities"]["positionEncoding"], utf8 ? "utf-8" : "utf-16");
    // In the protocol 2 means incremental sync, on which the didChange messages with ranges
    // depend.
    EXPECT_EQ(reply["result"]["capabilities"]["textDocumentSync"]["change"], 2);
    send(server, notification("initialized", Json::object()));
    return server;
}

// Sends version 1, so later changes of the same document use higher numbers. The diagnostics it
// brings on are left for the caller to receive.
void open(Server& server, const std::string& text, const char* uri = URI, const char* language = "zelko-dictionary")
{
    send(server, notification("textDocument/didOpen",
                              {{"textDocument", {{"uri", uri}, {"languageId", language}, {"version", 1}, {"text", text}}}}));
}

// The diagnostics as "L:C-L:C severity message".
std::vector<std::string> diagnostics_of(const Json& published)
{
    // Each diagnostic is flattened to one string, so that a test can compare ranges, severities
    // and texts, with their order, as one vector.
    EXPECT_EQ(published["method"], "textDocument/publishDiagnostics");
    std::vector<std::string> texts;
    for (const Json& d : published["params"]["diagnostics"]) {
        const Json& r = d["range"];
        texts.push_back(std::to_string(r["start"]["line"].get<int>()) + ":" + std::to_string(r["start"]["character"].get<int>()) +
                        "-" + std::to_string(r["end"]["line"].get<int>()) + ":" +
                        std::to_string(r["end"]["character"].get<int>()) + " " + std::to_string(d["severity"].get<int>()) +
                        " " + d["message"].get<std::string>());
    }
    return texts;
}

const std::string SLIPS = ":ん;/ん/\n"
                          ":か;/蚊\n"         // no final slash: the caret under 蚊
                          ":か;/可/\n"
                          ":か;/化/\n"
                          ":わ;/𠮷和/\n"      // out of order after row か; 𠮷 has no code
                          ":あ;/亜//阿/\n";    // an empty word

TEST(LspProtocol, DiagnosticsFollowIncrementalChanges)
{
    // The same text and edits go to a fresh server for each encoding, so the two runs may differ
    // in columns alone.
    for (bool utf8 : {false, true}) {
        Server server = initialized_server(utf8);
        open(server, SLIPS);
        std::vector<std::string> first = diagnostics_of(receive(server));
        // 蚊 is one UTF-16 unit and three UTF-8 bytes; 𠮷 two units, four bytes.
        std::vector<std::string> expected = {
            utf8 ? "1:6-1:9 1 the entry does not end in \"/\"" : "1:4-1:5 1 the entry does not end in \"/\"",
            utf8 ? "4:1-4:14 1 entry of row わ out of order, after row か; row わ belongs before line 3"
                 : "4:1-4:8 1 entry of row わ out of order, after row か; row わ belongs before line 3",
            utf8 ? "4:6-4:10 1 the line holds U+20BB7 \"𠮷\", which code page 932 does not hold"
                 : "4:4-4:6 1 the line holds U+20BB7 \"𠮷\", which code page 932 does not hold",
            utf8 ? "5:10-5:11 1 empty word (\"//\")" : "5:6-5:7 1 empty word (\"//\")",  // at the second slash
        };
        // Needed before the next line: begin() + 4 would run past the end of a shorter list.
        ASSERT_GE(first.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(first.begin(), first.begin() + 4), expected);
        // The finding on the whole file comes last although it stands at 0:0. The 12 characters
        // compared cover its range, its severity 2 (a warning) and the first word; the rest of its
        // text is left open.
        EXPECT_EQ(first[4].substr(0, 12), "0:0-0:0 2 no");
        // The slash added, the line with 𠮷 removed: the two go, the rest stays.
        send(server, notification("textDocument/didChange",
                                  {{"textDocument", {{"uri", URI}, {"version", 2}}},
                                   {"contentChanges", {{{"range", range(1, utf8 ? 9 : 5, 1, utf8 ? 9 : 5)}, {"text", "/"}},
                                                       {{"range", range(4, 0, 5, 0)}, {"text", ""}}}}}));
        Json second = receive(server);
        EXPECT_EQ(second["params"]["version"], 2);
        std::vector<std::string> now = diagnostics_of(second);
        ASSERT_GE(now.size(), 1u);
        EXPECT_EQ(now[0], utf8 ? "4:10-4:11 1 empty word (\"//\")" : "4:6-4:7 1 empty word (\"//\")");
        send(server, request(9, "shutdown", nullptr));
        // The whole message is compared: the result must be present and null, and nothing else may
        // arrive before it.
        EXPECT_EQ(receive(server), (Json{{"jsonrpc", "2.0"}, {"id", 9}, {"result", nullptr}}));
        send(server, notification("exit", nullptr));
        EXPECT_EQ(finish(server), 0);
    }
}

// Hover, code actions and formatting are asked of one small document with a line out of order and
// a repeated word, so that the edits each of them offers can be compared with one another.
TEST(LspProtocol, HoverFormattingAndCodeActions)
{
    Server server = initialized_server(false);
    const std::string unordered = ":か;/蚊/\n:ん;/ん/\n:か;/可/蚊/可/\n";
    open(server, unordered);
    receive(server);  // the first line out of order
    send(server, request(2, "textDocument/hover", {{"textDocument", {{"uri", URI}}}, {"position", {{"line", 2}, {"character", 1}}}}));
    EXPECT_EQ(receive(server)["result"]["contents"]["value"], "Row か: 16 bytes; the last row with entries has no size limit");
    send(server, request(3, "textDocument/codeAction",
                         {{"textDocument", {{"uri", URI}}}, {"range", range(0, 0, 2, 0)}, {"context", {{"diagnostics", Json::array()}}}}));
    Json actions = receive(server)["result"];
    // The range covers the three lines, so the two quick fixes and the sorting of the whole text
    // are all due, in this order.
    ASSERT_EQ(actions.size(), 3u);
    EXPECT_EQ(actions[0]["title"], "Move the line to its row (before line 4)");
    EXPECT_EQ(actions[0]["edit"]["changes"][URI],
              (Json{{{"range", range(0, 0, 1, 0)}, {"newText", ""}}, {{"range", range(3, 0, 3, 0)}, {"newText", ":か;/蚊/\n"}}}));
    EXPECT_EQ(actions[1]["title"], "Remove the repeated word \"可\"");
    // In ":か;/可/蚊/可/" the second 可 is character 8 and its slash 9. Taking 8 to 10 removes both, so
    // no empty word is left behind.
    EXPECT_EQ(actions[1]["edit"]["changes"][URI], (Json{{{"range", range(2, 8, 2, 10)}, {"newText", ""}}}));
    // Sorting also merges the two か lines under one header: 蚊 from the first line, then 可 from the
    // other, whose 蚊 and second 可 are dropped as repeats.
    Json sorted{{{"range", range(0, 0, 3, 0)}, {"newText", ":ん;/ん/\n:か;/蚊/可/\n"}}};
    EXPECT_EQ(actions[2]["title"], "Sort the dictionary");
    EXPECT_EQ(actions[2]["edit"]["changes"][URI], sorted);
    // The order and the repeat are what the formatting mends.
    send(server, request(4, "textDocument/formatting", {{"textDocument", {{"uri", URI}}}, {"options", Json::object()}}));
    EXPECT_EQ(receive(server)["result"], sorted);
    send(server, notification("textDocument/didChange",
                              {{"textDocument", {{"uri", URI}, {"version", 2}}},
                               {"contentChanges", {{{"text", ":ん;/ん/\n:か;/蚊/\n:か;/可/蚊/\n"}}}}}));
    // A change without a range replaces the whole text, also under incremental sync. The rows are
    // now in order, so what formatting still has to do is merge the two か lines.
    receive(server);
    send(server, request(5, "textDocument/formatting", {{"textDocument", {{"uri", URI}}}, {"options", Json::object()}}));
    EXPECT_EQ(receive(server)["result"], (Json{{{"range", range(0, 0, 3, 0)}, {"newText", ":ん;/ん/\n:か;/蚊/可/\n"}}}));
    // A key line of a definition.
    open(server, ":K03;/か/き/く/け/こ/\n", "file:///work/keys.def", "zelko-definition");
    // Opening the definition publishes diagnostics of its own, which have to be read before the
    // hover's reply.
    receive(server);
    send(server, request(6, "textDocument/hover",
                         {{"textDocument", {{"uri", "file:///work/keys.def"}}}, {"position", {{"line", 0}, {"character", 3}}}}));
    EXPECT_EQ(receive(server)["result"]["contents"]["value"], "Key K03 (kana key): か / き / く / け / こ");
    send(server, request(7, "shutdown", nullptr));
    receive(server);
    send(server, notification("exit", nullptr));
    EXPECT_EQ(finish(server), 0);
}

// The client's locale, else the environment's: the same ranges and
// severities, the texts in the language chosen; English where the system
// has no locale of that language.
TEST(LspProtocol, SpeaksTheLanguageOfTheClient)
{
    // Without the locale the server answers in English, so the Japanese cases could not pass; the
    // test is skipped instead.
    if (!japanese_locale_installed())
        GTEST_SKIP() << "no ja_JP.UTF-8 locale: scripts/setup makes it";
    const std::vector<std::string> english = {
        "1:4-1:5 1 the entry does not end in \"/\"",
        "4:1-4:8 1 entry of row わ out of order, after row か; row わ belongs before line 3",
        "4:4-4:6 1 the line holds U+20BB7 \"𠮷\", which code page 932 does not hold",
        "5:6-5:7 1 empty word (\"//\")",
    };
    const std::vector<std::string> japanese = {
        "1:4-1:5 1 エントリーが「/」で終わっていません",
        "4:1-4:8 1 [わ]行のエントリーの並びが不正です: [か]行の後にあります。[わ]行は3行目の前に置きます",
        "4:4-4:6 1 行にコードページ 932 にない文字 U+20BB7 \"𠮷\" があります",
        "5:6-5:7 1 空文字列「//」があります",
    };
    // LOCPATH is where glibc looks for locales. Pointing it at a directory that does not exist
    // hides the Japanese locale even though it is installed, as the check above requires.
    const std::vector<std::pair<std::string, std::string>> NO_LOCALES = {{"LOCPATH", "/nonexistent"}};
    struct Case {
        const char* why;
        Json params;  // of initialize
        std::vector<std::pair<std::string, std::string>> environment;
        // A reference to one of the two lists above, which therefore have to outlive the cases.
        const std::vector<std::string>& diagnostics;
        const char* hover;
        const char* action;
    } cases[] = {
        {"the client's language", {{"capabilities", Json::object()}, {"locale", "ja"}}, {}, japanese,
         "[か]行: 20 バイト。エントリーのある最後の行には大きさの上限がありません", "行末に「/」を付ける"},
        {"a language tag with its region", {{"capabilities", Json::object()}, {"locale", "ja-JP"}}, {}, japanese,
         "[か]行: 20 バイト。エントリーのある最後の行には大きさの上限がありません", "行末に「/」を付ける"},
        {"the environment's, the client saying none", {{"capabilities", Json::object()}}, JAPANESE, japanese,
         "[か]行: 20 バイト。エントリーのある最後の行には大きさの上限がありません", "行末に「/」を付ける"},
        {"the client's over the environment's", {{"capabilities", Json::object()}, {"locale", "en"}}, JAPANESE,
         english, "Row か: 20 bytes; the last row with entries has no size limit", "Add the final \"/\""},
        {"no Japanese locale on the system", {{"capabilities", Json::object()}, {"locale", "ja"}}, NO_LOCALES, english,
         "Row か: 20 bytes; the last row with entries has no size limit", "Add the final \"/\""},
        {"a tag that is none", {{"capabilities", Json::object()}, {"locale", "ja\n../../x"}}, JAPANESE, english,
         "Row か: 20 bytes; the last row with entries has no size limit", "Add the final \"/\""},
    };
    // Each case needs its own server, as the environment is fixed at its start and the locale
    // comes with initialize. In the last case the malformed tag gives English although the
    // environment is Japanese: it does not count as a client saying none.
    for (const auto& c : cases) {
        Server server = start_server(c.environment);
        send(server, request(1, "initialize", c.params));
        EXPECT_EQ(receive(server)["result"]["capabilities"]["textDocumentSync"]["change"], 2) << c.why;
        send(server, notification("initialized", Json::object()));
        open(server, SLIPS);
        std::vector<std::string> published = diagnostics_of(receive(server));
        ASSERT_GE(published.size(), 4u) << c.why;
        EXPECT_EQ(std::vector<std::string>(published.begin(), published.begin() + 4), c.diagnostics) << c.why;
        send(server, request(2, "textDocument/hover",
                             {{"textDocument", {{"uri", URI}}}, {"position", {{"line", 2}, {"character", 1}}}}));
        // The 20 bytes are the two well-formed か lines at 10 each, CR LF included; the one without
        // its final slash is left out.
        EXPECT_EQ(receive(server)["result"]["contents"]["value"], c.hover) << c.why;
        send(server, request(3, "textDocument/codeAction",
                             {{"textDocument", {{"uri", URI}}}, {"range", range(1, 0, 1, 0)},
                              {"context", {{"diagnostics", Json::array()}}}}));
        Json actions = receive(server)["result"];
        ASSERT_GE(actions.size(), 1u) << c.why;
        EXPECT_EQ(actions[0]["title"], c.action) << c.why;
        send(server, request(4, "shutdown", nullptr));
        receive(server);
        send(server, notification("exit", nullptr));
        EXPECT_EQ(finish(server), 0) << c.why;
    }
}

// Every message up to the reply to request id (that one included); empty
// when it does not come.
std::vector<Json> replies_until(Server& server, int id)
{
    std::vector<Json> seen;
    for (Json message = receive(server); !message.is_null(); message = receive(server)) {
        seen.push_back(message);
        // Diagnostics carry no id, hence the test with contains() first. An error whose id is null
        // does not equal the number and is collected like any other message.
        if (message.contains("id") && message["id"] == id)
            return seen;
    }
    return {};
}

// Each case puts broken bytes right before a good request and checks two things: the errors sent
// for the bytes, in order, and that the request is still answered.
TEST(LspProtocol, EveryGoodRequestAfterABadFrameIsAnswered)
{
    // The %d takes the request id through snprintf, so any other percent sign added here would
    // have to be doubled.
    const std::string hover =
        R"({"jsonrpc":"2.0","id":%d,"method":"textDocument/hover","params":{"textDocument":{"uri":"file:///x.dic"},"position":{"line":0,"character":0}}})";
    struct Case {
        const char* why;
        std::string bytes;  // sent before the request, in one write with it
        std::vector<int> codes;  // the errors they get
    } cases[] = {
        {"no Content-Length", "Content-Type: x\r\n\r\n{}", {-32700}},
        {"a negative length", "Content-Length: -2\r\n\r\n{}", {-32700}},
        {"a signed length", "Content-Length: +2\r\n\r\n{}", {-32700}},
        {"19 digits", "Content-Length: 1000000000000000000\r\n\r\n{}", {-32600}},
        {"a length too short: a stray } before the next header", "Content-Length: 1\r\n\r\n{}", {-32700, -32700}},
        {"a length too long", "Content-Length: 100\r\n\r\n{}", {-32700}},
        {"LF-only line ends", "Content-Length: 2\n\n[]", {-32600}},
        {"a 2^40 length", "Content-Length: 1099511627776\r\n\r\n", {-32600}},
        {"a header without its body", "Content-Length: 58\r\n\r\n", {-32700}},
        {"Content-Type junk", "Content-Type: x\r\nContent-Type: y\r\n\r\n{\"a\":1}\r\n", {-32700}},
    };
    // One server takes the cases in turn, so a bad frame that left it out of step would show in
    // the cases after it.
    Server server = initialized_server(false);
    int id = 10;
    for (const Case& c : cases) {
        ++id;
        // The filled text is about 140 bytes. A much longer template needs a larger buffer, since
        // snprintf would cut it and spoil the good request.
        char body[256];
        std::snprintf(body, sizeof body, hover.c_str(), id);
        // Where a header claims more than follows it, as with 100 or 58, the good frame's own
        // header lies inside the claimed bytes. The answer shows that the server finds it there.
        send_raw(server, c.bytes + framed(body));
        std::vector<Json> replies = replies_until(server, id);
        ASSERT_FALSE(replies.empty()) << c.why << ": the request is not answered";
        // The document asked about is not open, so the presence of a result is checked, not its
        // value.
        EXPECT_TRUE(replies.back().contains("result")) << c.why;
        std::vector<int> codes;
        // The last message is the reply itself; those before it are the errors.
        for (std::size_t i = 0; i + 1 < replies.size(); ++i)
            codes.push_back(replies[i]["error"]["code"].get<int>());
        EXPECT_EQ(codes, c.codes) << c.why;
    }
    send(server, notification("exit", nullptr));
    EXPECT_EQ(finish(server), 1);
}

TEST(LspProtocol, InitializeAfterJunkIsAnsweredAndASecondIsRefused)
{
    Server server = start_server();
    const std::string initialize = R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})";
    // The length 1 takes "{" as the body, and the "}" left over spoils the start of the next
    // header. Initialize has to be found behind it all the same.
    send_raw(server, "Content-Length: 1\r\n\r\n{}" + framed(initialize));
    std::vector<Json> replies = replies_until(server, 1);
    ASSERT_FALSE(replies.empty());
    EXPECT_EQ(replies.back()["result"]["capabilities"]["positionEncoding"], "utf-16");
    open(server, ":か;/蚊/\n");
    // The diagnostics of the open have to be read here, or they would be taken for the reply to
    // the second initialize.
    receive(server);
    // A second initialize, offering UTF-8 this time, changes nothing.
    send(server, request(2, "initialize", {{"capabilities", {{"general", {{"positionEncodings", {"utf-8"}}}}}}}));
    EXPECT_EQ(receive(server)["error"]["code"], -32600);
    send(server, notification("textDocument/didChange",
                              {{"textDocument", {{"uri", URI}, {"version", 2}}},
                               {"contentChanges", {{{"range", range(0, 5, 0, 6)}, {"text", ""}}}}}));
    // The document is still open, and positions still count UTF-16 units
    // (in UTF-8 bytes, 5 to 6 is the "/" before 蚊).
    std::vector<std::string> diagnostics = diagnostics_of(receive(server));
    ASSERT_FALSE(diagnostics.empty());
    EXPECT_EQ(diagnostics[0], "0:4-0:5 1 the entry does not end in \"/\"");
    send(server, notification("exit", nullptr));
    EXPECT_EQ(finish(server), 1);
}

// What zelkodic writes (as UTF-8 with LF) of text, from a file.
std::string zelkodic_of(const std::string& text)
{
    // A writable array, because mkstemp replaces the X's with the name it has chosen.
    char name[] = "/tmp/lsp-format-XXXXXX";
    int fd = mkstemp(name);
    EXPECT_GE(fd, 0);
    EXPECT_EQ(write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
    close(fd);
    std::string made;
    FILE* pipe = popen((std::string(ZELKODIC_PATH) + " --from zelko --encoding utf-8 --to utf-8 " + name).c_str(), "r");
    char chunk[4096];
    // The output is read to its end before pclose(), so zelkodic cannot be stopped by a full pipe
    // while the test waits for it.
    for (std::size_t got; (got = fread(chunk, 1, sizeof chunk, pipe)) > 0;)
        made.append(chunk, got);
    EXPECT_EQ(pclose(pipe), 0);
    // Removed after pclose() has waited for zelkodic, which opens the file by this name.
    unlink(name);
    return made;
}

TEST(LspProtocol, FormattingWritesWhatZelkodicMakes)
{
    Server server = initialized_server(false);
    const std::string unsorted = ":あ;/亜/\n:か;/蚊/\n:ん;/ん/\n";
    open(server, unsorted);
    receive(server);
    send(server, request(2, "textDocument/formatting", {{"textDocument", {{"uri", URI}}}, {"options", Json::object()}}));
    // The expected text comes from zelkodic itself, so a change in how it sorts or merges is one
    // the server must follow.
    const std::string sorted = zelkodic_of(unsorted);
    EXPECT_EQ(receive(server)["result"], (Json{{{"range", range(0, 0, 3, 0)}, {"newText", sorted}}}));
    // Once sorted, nothing to do, and nothing said.
    send(server, notification("textDocument/didChange", {{"textDocument", {{"uri", URI}, {"version", 2}}},
                                                          {"contentChanges", {{{"text", sorted}}}}}));
    receive(server);
    send(server, request(3, "textDocument/formatting", {{"textDocument", {{"uri", URI}}}, {"options", Json::object()}}));
    EXPECT_EQ(receive(server), (Json{{"jsonrpc", "2.0"}, {"id", 3}, {"result", Json::array()}}));

    std::string full;  // row か over its limit
    // The words differ, so merging drops none of them: at 7 bytes each ("/w10000") they come to
    // 17,500. The あ line added after them matters too, as the last row with entries has no size
    // limit.
    for (int i = 0; i < 2500; ++i)
        full += ":か;/w" + std::to_string(10000 + i) + "/\n";
    const struct {
        const char* why;
        std::string text;
        std::string said;  // the start of what the server says
    } kept[] = {
        {"a row over its limit", full + ":あ;/亜/\n", "The dictionary is left as it is: row か would hold "},
        {"a syntax error", ":か;/蚊/\n:ん;/ん\n:あ;/亜/\n",
         "The dictionary is left as it is: line 2 is no entry line that zelkodic can take"},
    };
    // Serves as the document's version and as the request id. Versions have to rise, from 2 to 4
    // and 5 here, and the code action adds 100 to keep its id apart.
    int id = 4;
    for (const auto& c : kept) {
        send(server, notification("textDocument/didChange", {{"textDocument", {{"uri", URI}, {"version", id}}},
                                                              {"contentChanges", {{{"text", c.text}}}}}));
        receive(server);
        send(server, request(id, "textDocument/formatting", {{"textDocument", {{"uri", URI}}}, {"options", Json::object()}}));
        // The message to the user comes before the reply, and the reply is then an empty list of
        // edits, not an error.
        Json said = receive(server);
        EXPECT_EQ(said["method"], "window/showMessage") << c.why;
        EXPECT_EQ(said["params"]["message"].get<std::string>().substr(0, c.said.size()), c.said) << c.why;
        EXPECT_EQ(receive(server)["result"], Json::array()) << c.why;
        send(server, request(id + 100, "textDocument/codeAction",
                             {{"textDocument", {{"uri", URI}}}, {"range", range(0, 0, 0, 0)}, {"context", {{"diagnostics", Json::array()}}}}));
        // Sorting is not offered where formatting would refuse it, and asking for actions shows
        // the user no message: the next thing received is the reply.
        EXPECT_EQ(receive(server)["result"], Json::array()) << c.why;
        ++id;
    }
    send(server, request(99, "shutdown", nullptr));
    receive(server);
    send(server, notification("exit", nullptr));
    EXPECT_EQ(finish(server), 0);
}

TEST(LspProtocol, TheMethodTableAnnouncesWhatItDispatches)
{
    Server server = start_server();
    send(server, request(1, "initialize", {{"capabilities", Json::object()}}));
    // Compared as a whole, so announcing a further capability means extending this text.
    EXPECT_EQ(receive(server)["result"]["capabilities"],
              Json::parse(R"({"positionEncoding":"utf-16","textDocumentSync":{"openClose":true,"change":2},
                              "hoverProvider":true,"documentFormattingProvider":true,
                              "codeActionProvider":{"codeActionKinds":["quickfix","source"]}})"));
    send(server, notification("initialized", Json::object()));
    open(server, ":あ;/亜/\n");
    receive(server);  // its diagnostics
    // A method is found by its name and by whether it is asked or told.
    struct Case {
        Json message;
        bool answered;  // else the next answer is that of the probe after it
        const char* why;
    } cases[] = {
        {request(2, "textDocument/didOpen", {{"textDocument", {{"uri", URI}}}}), true, "a notification's name asked is no method"},
        {notification("textDocument/hover", {{"textDocument", {{"uri", URI}}}, {"position", {{"line", 0}, {"character", 0}}}}),
         false, "a request's name told asks for nothing"},
        {notification("shutdown", nullptr), false, "shutdown told does not shut the server down"},
        {notification("nosuch/x", nullptr), false, "an unknown notification is passed over"},
    };
    int probe = 100;
    for (const Case& c : cases) {
        send(server, c.message);
        // A request known to work follows every message. If its reply is the next to arrive, the
        // message before it was passed over in silence, which saves waiting for a timeout.
        send(server, request(++probe, "textDocument/hover",
                             {{"textDocument", {{"uri", URI}}}, {"position", {{"line", 0}, {"character", 0}}}}));
        Json reply = receive(server);
        if (c.answered) {
            EXPECT_EQ(reply["error"]["code"], -32601) << c.why;
            reply = receive(server);
        }
        EXPECT_EQ(reply["id"], probe) << c.why;
        // A hover with contents also shows that the server was not shut down; after a real
        // shutdown request it would answer with an error.
        EXPECT_TRUE(reply["result"].contains("contents")) << c.why;
    }
    send(server, request(99, "shutdown", nullptr));
    receive(server);
    send(server, notification("exit", nullptr));
    EXPECT_EQ(finish(server), 0);
}

TEST(LspProtocol, MalformedMessagesGetTheProtocolsErrors)
{
    Server server = start_server();
    send(server, request(1, "textDocument/hover", Json::object()));
    EXPECT_EQ(receive(server)["error"]["code"], -32002);  // not initialized
    // Drops anything that came along with the error, so that the next receive() starts at the
    // reply to initialize.
    server.pending.clear();
    send(server, request(2, "initialize", {{"capabilities", Json::object()}}));
    receive(server);
    struct Case {
        // Whole frames, header included. The first is framed correctly, its 5 bytes being the
        // cut-off JSON, so the parse error comes from the body, not from the header.
        std::string bytes;
        int code;
    } cases[] = {
        {"Content-Length: 5\r\n\r\n{\"a\":", -32700},
        {"Content-Type: x\r\n\r\n", -32700},
        {"Content-Length: 2\r\n\r\n[]", -32600},
        {framed(R"({"jsonrpc":"2.0","id":3,"method":"nosuch/x"})"), -32601},
        {framed(R"({"jsonrpc":"2.0","id":4,"method":"textDocument/hover","params":1})"), -32602},
    };
    for (const Case& c : cases) {
        send_raw(server, c.bytes);
        Json reply = receive(server);
        EXPECT_EQ(reply["error"]["code"], c.code) << c.bytes;
    }
    // Still serving; exit without shutdown ends with status 1.
    send(server, request(5, "shutdown", nullptr));
    EXPECT_TRUE(receive(server).contains("result"));
    send(server, request(6, "textDocument/hover", Json::object()));
    // After shutdown the server still answers, but refuses requests; the empty params do not get
    // the invalid-params error instead.
    EXPECT_EQ(receive(server)["error"]["code"], -32600);
    send(server, notification("exit", nullptr));
    EXPECT_EQ(finish(server), 0);

    // A second server, because the first has had its shutdown and so ends with 0.
    Server abrupt = initialized_server(false);
    send(abrupt, notification("exit", nullptr));
    EXPECT_EQ(finish(abrupt), 1);
}

}  // namespace
