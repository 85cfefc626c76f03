// End-to-end tests of padgen: each runs the built program in a fresh
// directory and compares its console bytes, its exit status and the files
// it leaves behind.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "test_support.h"

namespace {

// A definition file: each line given in UTF-8, without its CR LF.
std::string definition(const std::vector<std::string>& lines)
{
    // Every line gets its CR LF here, the last one too. A test that needs a line without it, or
    // bytes behind a Ctrl-Z, appends them to the result.
    std::string bytes;
    for (const auto& line : lines)
        bytes += sjis(line) + "\r\n";
    return bytes;
}

// Bytes spelled in hexadecimal, e.g. "02 00 00 ff"; blanks are ignored.
std::string hex(const std::string& digits)
{
    // Two digits make a byte whether or not blanks stand between the groups, so "02 82A4" gives
    // three bytes. A single digit left over at the end is dropped. Keymaps that begin with a zero
    // byte are written this way, since a string made from a plain literal would stop at that byte.
    std::string bytes;
    std::string pair;
    for (char c : digits) {
        if (c == ' ')
            continue;
        pair += c;
        if (pair.size() == 2) {
            bytes += static_cast<char>(std::stoi(pair, nullptr, 16));
            pair.clear();
        }
    }
    return bytes;
}

// One key record: class and slot, then each word (UTF-8) with its length.
std::string record(int key_class, int slot, const std::vector<std::string>& words)
{
    // An empty word still takes its length byte of 0. A record is thus 2 bytes, 5 length bytes and
    // the words: 7 bytes when all are empty, 27 when each word has two full-width characters.
    std::vector<std::string> bytes;
    for (const auto& word : words)
        bytes.push_back(sjis(word));
    return key_record_bytes(key_class, slot, bytes);
}

// Expected console text is written in UTF-8 with plain line feeds. Making CR LF after the
// conversion does no harm, as the second byte of a Shift-JIS character is never a line feed.
std::string console(const std::string& utf8)
{
    return crlf(sjis(utf8));
}

// The whole output of a run that succeeds. FindsTheDefinitionFile also compares with it to tell
// which of its cases should make a keymap.
const std::string CREATED = console("\nPADGEN: キーマップファイル [zelko.kmp] が正常に作成されました。\n");

// The fatal report for a line (UTF-8, without its CR LF) and a detail message.
std::string report(long line_number, const std::string& line, const std::string& detail)
{
    // The line is shown together with its own CR LF, so this does not fit a last line that has
    // none; that test spells its report out. The line number counts from 0.
    return fatal_report(line_number, sjis(line) + "\r\n", detail);
}

using Files = std::vector<std::pair<std::string, std::string>>;

// A run with these arguments in a directory holding these files and directories.
RunSetup setup(const std::vector<std::string>& args, const Files& files,
               const std::vector<std::string>& directories = {})
{
    RunSetup setup;
    setup.args = args;
    setup.files = files;
    setup.directories = directories;
    return setup;
}

// Takes the setup by value and returns the changed copy, as the next two helpers do, so a case can
// wrap them around a call of setup.
RunSetup with_size_limit(RunSetup setup, long bytes)
{
    setup.file_size_limit = bytes;
    return setup;
}

RunSetup read_only(RunSetup setup)
{
    setup.read_only_directory = true;
    return setup;
}

// The run is an ordinary user's, in a directory of its own, and zelko.kmp is
// its own but of mode 0444 (root may write any file).
RunSetup write_protected(RunSetup setup)
{
    // Root would pass over the mode 0444, so the run has to be an ordinary user's for the case to
    // mean anything.
    setup.ordinary_user = true;
    setup.prepare = [](const std::string& dir) {
        if (geteuid() == 0) {
            // When the test runs as root, the files it made belong to root and are handed to the
            // user of the run. The directory goes too: a rename into it needs write access to the
            // directory alone, so the mode of zelko.kmp is the one thing left that can stop the
            // run. Without root, the files already have the right owner.
            ASSERT_EQ(chown(dir.c_str(), 65534, 65534), 0);
            ASSERT_EQ(chown((dir + "/zelko.kmp").c_str(), 65534, 65534), 0);
        }
        chmod((dir + "/zelko.kmp").c_str(), 0444);
    };
    return setup;
}

RunResult run_padgen(const RunSetup& setup)
{
    return run_program(PADGEN_PATH, setup);
}

// The names of the files a run left, to show no temporary file stayed.
std::vector<std::string> names(const RunResult& run)
{
    // The files come out of a map, so the names are sorted and the lists they are compared with
    // must be in that order. Directories are listed too, and files within them by their path, as
    // "maps/current.kmp".
    std::vector<std::string> list;
    for (const auto& [name, file] : run.files)
        list.push_back(name);
    return list;
}

// A key line (UTF-8, without its CR LF) from a header and its words.
std::string key_line(const std::string& name, const std::string& words)
{
    // Adds the first and the last slash. Five words need four slashes between them, so "////"
    // stands for five empty words and gives ":K03;//////".
    return ":" + name + ";/" + words + "/";
}

// A definition of all 30 keys, each word two hiragana: the largest keymap.
std::string every_key_largest()
{
    std::vector<std::string> lines;
    for (const char* kind : {"K", "A"}) {
        // Slots 0 to 14 for each of the two kinds make the 30 keys, named K00 to K14 and then A00
        // to A14.
        for (int slot = 0; slot < 15; ++slot) {
            std::string name = kind + std::string(slot < 10 ? "0" : "") + std::to_string(slot);
            bool kana = kind[0] == 'K';
            // Each kind gets characters it accepts: hiragana for the K keys, full-width letters
            // for the A keys. All ten words are 4 bytes in Shift-JIS.
            lines.push_back(key_line(name, kana ? "あい/かき/くけ/こさ/しす" : "ＡＢ/ＣＤ/ＥＦ/ＧＨ/ＩＪ"));
        }
    }
    // The option line stands last and still sets the flag in the first byte of the keymap.
    lines.push_back(":OPT;/-G/////");
    return definition(lines);
}

TEST(Padgen, CompilesDefinitions)
{
    // A keymap starts with one byte that holds the number of keys, plus 0x80 when -G is set: 0x81
    // is one key with the flag, 0x80 the flag with no key. The records follow without separators.
    // Class 0 is for the K keys and class 1 for the A keys, and the slot is the number in the
    // header.
    struct Case {
        const char* why;
        std::string def;
        std::string keymap;
    } cases[] = {
        {"an empty definition is the count byte alone", "", hex("00")},
        {"Ctrl-Z first ends the input", "\x1A" + definition({key_line("K01", "あ////")}), hex("00")},
        {"an option line alone sets the G flag", definition({":OPT;/-G/////"}), hex("80")},
        {"option headers are case-insensitive and only three bytes long",
         definition({":opt;//-g////", ":OPTION;/////-G/"}), hex("80")},
        {"empty option words are ignored", definition({":OPT;//////"}), hex("00")},
        {"K00 loses its first two words, A05 keeps all five",
         definition({key_line("K00", "あ/い/う/え/お"), key_line("A05", "Ａ/Ｂ/Ｃ/Ｄ/Ｅ")}),
         hex("02"
             "00 00  00  00  02 82A4  02 82A6  02 82A8"
             "01 05  02 8260  02 8261  02 8262  02 8263  02 8264")},
        {"A00 loses its first word only", definition({key_line("A00", "ＡＢ/ＣＤ/ＥＦ/ＧＨ/ＩＪ")}),
         "\x01" + record(1, 0, {"", "ＣＤ", "ＥＦ", "ＧＨ", "ＩＪ"})},
        {"the largest record is 27 bytes", definition({key_line("K01", "あい/うえ/おか/きく/けこ")}),
         hex("01 00 01  04 82A082A2  04 82A482A6  04 82A882A9  04 82AB82AD  04 82AF82B1")},
        {"records keep the order of the lines, not of the table",
         definition({key_line("A14", "////"), key_line("K14", "////")}),
         "\x02" + record(1, 14, {"", "", "", "", ""}) + record(0, 14, {"", "", "", "", ""})},
        {"tokens and empty words", definition({key_line("K02", "CR/TAB//SP/YMD"), key_line("A02", "UP/MDH/HMS//")}),
         "\x02" + record(0, 2, {"CR", "TAB", "", "SP", "YMD"}) + record(1, 2, {"UP", "MDH", "HMS", "", ""})},
        {"headers are upper-cased and only three bytes count",
         definition({key_line("k03 さ行", "さ/し/す/せ/そ"), key_line("A04x", "４/＄/　/＠/／")}),
         "\x02" + record(0, 3, {"さ", "し", "す", "せ", "そ"}) + record(1, 4, {"４", "＄", "　", "＠", "／"})},
        {"an option line after the keys still sets G",
         definition({key_line("K05", "な/に/ぬ/ね/の"), ":OPT;/-G/////"}),
         "\x81" + record(0, 5, {"な", "に", "ぬ", "ね", "の"})},
        {"Ctrl-Z ends the input even inside a line",
         definition({key_line("K06", "は/ひ/ふ/へ/ほ")}) + ":K07;/\x1A" + definition({key_line("K08", "!/!/!/!/!")}),
         "\x01" + record(0, 6, {"は", "ひ", "ふ", "へ", "ほ"})},
        {"a NUL byte hides the rest of the line",
         sjis(key_line("K09", "ま/み/む/め/も")) + std::string("\0x/\r\n", 5),
         "\x01" + record(0, 9, {"ま", "み", "む", "め", "も"})},
    };
    for (const auto& c : cases) {
        RunResult run = run_padgen(setup({"keys"}, {{"keys.def", c.def}}));
        EXPECT_EQ(run.status, 0) << c.why;
        EXPECT_EQ(run.out, CREATED) << c.why;
        std::map<std::string, FileLeft> left = run.files;
        // The full list of names shows that the run made zelko.kmp and left nothing else behind.
        // It is an ASSERT because the next line reads that file.
        ASSERT_EQ(names(run), (std::vector<std::string>{"keys.def", "zelko.kmp"})) << c.why;
        EXPECT_EQ(escaped(left["zelko.kmp"].content), escaped(c.keymap)) << c.why;
    }
}

TEST(Padgen, AllThirtyKeysWithTheGFlag)
{
    // Here the argument already has its extension, where most tests leave it to be added.
    RunResult run = run_padgen(setup({"keys.def"}, {{"keys.def", every_key_largest()}}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, CREATED);
    const std::string& keymap = run.files["zelko.kmp"].content;
    // The count byte, K00 with two words blanked (2 + 5 + 3 × 4 = 19), A00 with one blanked (2 + 5
    // + 4 × 4 = 23) and 28 full records of 27 bytes: 799 in all.
    ASSERT_EQ(keymap.size(), 1u + 19 + 23 + 28 * 27);  // K00 and A00 are shorter
    // 0x9E is 0x80 for the flag and 0x1E, or 30, for the keys.
    EXPECT_EQ(static_cast<unsigned char>(keymap[0]), 0x9E);
    // the first kana record is blanked, the second in full; likewise for the A keys
    EXPECT_EQ(keymap.substr(1, 19), record(0, 0, {"", "", "くけ", "こさ", "しす"}));
    // K01 starts at 20, behind the count byte and the 19 bytes of K00.
    EXPECT_EQ(keymap.substr(20, 27), record(0, 1, {"あい", "かき", "くけ", "こさ", "しす"}));
    // A00 comes after the count byte, K00 and the 14 full records K01 to K14, at offset 398.
    EXPECT_EQ(keymap.substr(1 + 19 + 14 * 27, 23), record(1, 0, {"", "ＣＤ", "ＥＦ", "ＧＨ", "ＩＪ"}));
    EXPECT_EQ(keymap.substr(keymap.size() - 27), record(1, 14, {"ＡＢ", "ＣＤ", "ＥＦ", "ＧＨ", "ＩＪ"}));
}

TEST(Padgen, RejectsBadLinesAndKeepsTheOldKeymap)
{
    const std::string kana = key_line("K01", "あ/い/う/え/お");
    // The % marks where the refused characters go. The lambda below works on a copy and needs a
    // text with a % in it, as replace throws when find has found none.
    const std::string invalid_char = "*****不正な文字[%]があります。*******************\n";
    auto with = [](std::string text, const std::string& shown) { return text.replace(text.find('%'), 1, shown); };
    struct Case {
        const char* why;
        std::vector<std::string> lines;
        std::string out;  // the console bytes
    } cases[] = {
        {"a key defined twice, in either case",
         {key_line("K03", "////"), kana, key_line("k03", "////")},
         report(2, key_line("k03", "////"), "*****重複定義されたエントリーがあります。*********\n")},
        {"an unknown option, shown whole",
         {":opt;/-G/-x////"}, report(0, ":opt;/-G/-x////", "*****不正なオプション[-x]があります。**************\n")},
        {"an option is matched whole, not by its start", {":OPT;/-Gx/////"},
         report(0, ":OPT;/-Gx/////", "*****不正なオプション[-Gx]があります。**************\n")},
        {"an option word is not a token", {":OPT;/CR/////"},
         report(0, ":OPT;/CR/////", "*****不正なオプション[CR]があります。**************\n")},
        {"a header of two bytes takes in the semicolon", {":K1;//////"},
         report(0, ":K1;//////", "*****ヘッダの表記が不正です。*********************\n")},
        {"a key beyond the table", {key_line("A15", "////")},
         report(0, key_line("A15", "////"), "*****ヘッダの表記が不正です。*********************\n")},
        {"option lines do not count as lines", {":OPT;/-G/////", ":OPT;//////", key_line("K02", "ア////")},
         report(0, key_line("K02", "ア////"), with(invalid_char, "ア"))},
        {"the third key line is line 2 whatever stands between",
         {kana, ":OPT;//////", key_line("K04", "////"), ":OPT;//////", ":OPT;//////", key_line("K05", "あx////")},
         report(2, key_line("K05", "あx////"), with(invalid_char, "あx"))},
        {"a word that blanking drops is still checked", {key_line("K00", "/ABCDE///")},
         report(0, key_line("K00", "/ABCDE///"), "*****文字列[ABCDE]が長すぎます。*********************\n")},
        {"a kana key refuses full-width letters", {key_line("K06", "///Ａ/")},
         report(0, key_line("K06", "///Ａ/"), with(invalid_char, "Ａ"))},
        {"an alphanumeric key refuses hiragana", {key_line("A06", "あ////")},
         report(0, key_line("A06", "あ////"), with(invalid_char, "あ"))},
        {"a line with four words", {":K07;/a/b/c/d/"},
         report(0, ":K07;/a/b/c/d/", "*****エントリー内の語数が5ではありません。********\n")},
        {"a line without the leading colon", {kana, "K08;//////"},
         report(1, "K08;//////", "*****エントリー行頭が「:」で始まっていません。****\n")},
    };
    for (const auto& c : cases) {
        std::string def = definition(c.lines);
        // Every run starts with a keymap whose content is "old", so the checks below can tell an
        // untouched file from one that was emptied or rewritten.
        RunResult run = run_padgen(setup({"keys"}, {{"keys.def", def}, {"zelko.kmp", "old"}}));
        EXPECT_EQ(run.status, 1) << c.why;
        // Comparing the whole output also shows that the run stops at the first bad line: one
        // report and nothing after it.
        EXPECT_EQ(run.out, c.out) << c.why;
        ASSERT_EQ(names(run), (std::vector<std::string>{"keys.def", "zelko.kmp"})) << c.why;
        EXPECT_EQ(run.files["zelko.kmp"].content, "old") << c.why;
    }
}

TEST(Padgen, ReportsTheLastLineWithoutLineBreak)
{
    std::string def = definition({key_line("K01", "あ////")}) + sjis(key_line("K02", "い////"));
    RunResult run = run_padgen(setup({"keys"}, {{"keys.def", def}}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, console("*****エントリーの書式が不正です。*****************\n[Line:1]:K02;/い/////\n"
                               "*****エントリーの行末で改行されていません。*******\n"));
    // The first line was good, yet no keymap was made from it.
    EXPECT_EQ(names(run), std::vector<std::string>{"keys.def"});
}

TEST(Padgen, FindsTheDefinitionFile)
{
    const std::string def = definition({key_line("K01", "あ////")});
    const std::string keymap = "\x01" + record(0, 1, {"あ", "", "", "", ""});
    // With ".def" it has 204 bytes, which a Linux file system still takes as one name; its limit
    // is usually 255.
    const std::string long_name = std::string(200, 'n');  // longer than any fixed name buffer would hold
    const std::string too_long = std::string(5000, 'n');   // longer than a path may be
    // An argument that ends in .def is used as it is. "keys.DEF" does not count as having the
    // extension and becomes "keys.DEF.def", and "keys" is tried only as "keys.def", even when a
    // file "keys" exists. The run_setup member is changed in the loop, so the cases are not const
    // there.
    struct Case {
        const char* why;
        RunSetup run_setup;
        std::string out;
    } cases[] = {
        {"no argument: the usage text", setup({}, {{"keys.def", def}}),
         crlf("\nUSAGE: padgen \"filename[.def]\"\n")},
        {"the extension is added", setup({"keys"}, {{"keys.def", def}}), CREATED},
        {"a further argument is ignored", setup({"keys.def", "other"}, {{"keys.def", def}}), CREATED},
        {"a file without the extension is not looked for", setup({"keys"}, {{"keys", def}}),
         console("\n*****定義ファイル[keys.def] が存在しません。*****************\n")},
        {"the extension is case-sensitive", setup({"keys.DEF"}, {{"keys.DEF", def}}),
         console("\n*****定義ファイル[keys.DEF.def] が存在しません。*****************\n")},
        {"a slash does not end the extension scan",
         setup({"a.b/def"}, {{"a.b/def", def}}, {"a.b"}), CREATED},
        {"a directory by that name", setup({"keys"}, {}, {"keys.def"}),
         crlf("\nIllegal filename [keys.def]\n\n")},
        {"a long name is used whole", setup({long_name}, {{long_name + ".def", def}}), CREATED},
        {"a name too long for the system does not exist", setup({too_long}, {}),
         console("\n*****定義ファイル[" + too_long + ".def] が存在しません。*****************\n")},
    };
    for (auto& c : cases) {
        c.run_setup.files.push_back({"zelko.kmp", "old"});
        RunResult run = run_padgen(c.run_setup);
        // Derived from the expected text, so each case needs only its console output: CREATED
        // stands for status 0 and the new keymap, anything else for status 1 and the old one.
        bool created = c.out == CREATED;
        EXPECT_EQ(run.status, created ? 0 : 1) << c.why;
        EXPECT_EQ(run.out, c.out) << c.why;
        EXPECT_EQ(escaped(run.files["zelko.kmp"].content), escaped(created ? keymap : "old")) << c.why;
    }
}

TEST(Padgen, RefusesAFileItCannotRead)
{
    // Not readable: the text-mode open fails (as an ordinary user: root reads anything).
    RunSetup locked = read_only(setup({"keys"}, {{"keys.def", definition({})}}));
    // Mode 0 takes the read permission away even from the owner, so the file exists and can be
    // found but not opened.
    locked.prepare = [](const std::string& dir) { chmod((dir + "/keys.def").c_str(), 0); };
    RunResult unreadable = run_padgen(locked);
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(unreadable.out, crlf("\nIllegal filename [keys.def]\n\n"));

    // Opens, but reading fails: the start of a process's memory is never mapped.
    RunSetup memory = setup({"mem"}, {{"zelko.kmp", "old"}});
    // /proc/self is looked up by the process that opens it, so padgen gets its own memory, not the
    // test's. Opening it works and the first read, at address 0, fails. That reaches the read
    // error, whose message differs from the one for a failed open.
    memory.prepare = [](const std::string& dir) { ASSERT_EQ(symlink("/proc/self/mem", (dir + "/mem.def").c_str()), 0); };
    RunResult failing = run_padgen(memory);
    EXPECT_EQ(failing.status, 1);
    EXPECT_EQ(failing.out, console("*****定義ファイル[mem.def] が読み込めません。*****************\n"));
    EXPECT_EQ(names(failing), (std::vector<std::string>{"mem.def", "zelko.kmp"}));
    EXPECT_EQ(failing.files["zelko.kmp"].content, "old");
}

TEST(Padgen, ReplacesTheKeymapWhole)
{
    const std::string def = definition({key_line("K01", "あ////")});
    // Key K01 with one word: the count byte and a record of 2 + 5 + 2 = 9 bytes.
    const std::string keymap = "\x01" + record(0, 1, {"あ", "", "", "", ""});

    RunResult replaced = run_padgen(setup({"keys"}, {{"keys.def", def}, {"zelko.kmp", "old"}}));
    EXPECT_EQ(replaced.status, 0);
    EXPECT_EQ(replaced.files["zelko.kmp"].content, keymap);

    // A new keymap gets the mode of any new file; one that replaces an old
    // keymap gets the old one's mode, whatever the umask.
    for (mode_t mask : {022, 027, 0}) {
        // Six runs: each umask without an old keymap and with one.
        for (bool old_keymap : {false, true}) {  // one of mode 0600
            RunSetup masked = setup({"keys"}, {{"keys.def", def}});
            if (old_keymap) {
                masked.files.push_back({"zelko.kmp", "old"});
                masked.prepare = [](const std::string& dir) { chmod((dir + "/zelko.kmp").c_str(), 0600); };
            }
            masked.umask = mask;
            RunResult run = run_padgen(masked);
            EXPECT_EQ(run.status, 0) << mask;
            // Without an old keymap the mode follows the umask: 022 gives 0644, 027 gives 0640 and
            // 0 gives 0666. With one it stays 0600, so replacing the file does not open it to more
            // users than before.
            EXPECT_EQ(run.files["zelko.kmp"].mode, old_keymap ? 0600u : 0666 & ~mask) << mask << old_keymap;
        }
    }

    // Through a symbolic link, the file it names is replaced and the link stays.
    RunSetup linked = setup({"keys"}, {{"keys.def", def}, {"maps/current.kmp", "old"}}, {"maps"});
    linked.prepare = [](const std::string& dir) {
        // The target is relative, so it is resolved from the directory of the link, where maps was
        // made.
        ASSERT_EQ(symlink("maps/current.kmp", (dir + "/zelko.kmp").c_str()), 0);
    };
    RunResult through = run_padgen(linked);
    EXPECT_EQ(through.status, 0);
    EXPECT_EQ(through.out, CREATED);
    // The list covers both directories, so a temporary file left beside the link or beside its
    // target would show.
    EXPECT_EQ(names(through), (std::vector<std::string>{"keys.def", "maps", "maps/current.kmp", "zelko.kmp"}));
    // A rename onto the link itself would have put a plain file in its place; the link must still
    // name the same target, which holds the new content.
    EXPECT_EQ(through.files["zelko.kmp"].link_target, "maps/current.kmp");
    EXPECT_EQ(through.files["maps/current.kmp"].content, keymap);
}

TEST(Padgen, OutputFailuresLeaveTheOldKeymap)
{
    const std::string def = every_key_largest();
    // The message for a file that could not be written or replaced. The last two cases expect the
    // other message, that the file could not be opened.
    const std::string cannot_write = console("*****ファイル[zelko.kmp] に書き込めません。*****************\n");
    struct Case {
        const char* why;
        RunSetup run_setup;
        std::string out;
        std::vector<std::string> left;
    } cases[] = {
        {"the file system refuses the whole keymap (799 bytes, limit 100)",
         with_size_limit(setup({"keys"}, {{"keys.def", def}, {"zelko.kmp", "old"}}), 100),
         cannot_write, {"keys.def", "zelko.kmp"}},
        {"a directory where the keymap goes",
         setup({"keys"}, {{"keys.def", def}}, {"zelko.kmp"}),
         cannot_write, {"keys.def", "zelko.kmp"}},
        {"no file can be made in the directory",
         read_only(setup({"keys"}, {{"keys.def", def}, {"zelko.kmp", "old"}})),
         console("*****ファイル[zelko.kmp] が開けません。*****************\n"), {"keys.def", "zelko.kmp"}},
        {"the keymap is write-protected (0444), in a directory the run may write",
         write_protected(setup({"keys"}, {{"keys.def", def}, {"zelko.kmp", "old"}})),
         console("*****ファイル[zelko.kmp] が開けません。*****************\n"), {"keys.def", "zelko.kmp"}},
    };
    for (const auto& c : cases) {
        RunResult run = run_padgen(c.run_setup);
        EXPECT_EQ(run.status, 1) << c.why;
        EXPECT_EQ(run.out, c.out) << c.why;
        // This check must come before the next line: looking zelko.kmp up with [] would add an
        // empty entry for a missing file, and names would then list it.
        EXPECT_EQ(names(run), c.left) << c.why;
        const FileLeft& keymap = run.files["zelko.kmp"];
        // The expected value follows from the setup. Only the case with a directory in the
        // keymap's place has anything in directories; the others start with "old" and must keep
        // it.
        EXPECT_EQ(keymap.is_directory ? "(directory)" : keymap.content,
                  c.run_setup.directories.empty() ? "old" : "(directory)")
            << c.why;
    }
}

TEST(Padgen, UnwritableConsoleFailsTheRunButNotTheWork)
{
    const std::string def = definition({key_line("K01", "あ////")});
    for (bool closed_pipe : {false, true}) {  // /dev/full, or a pipe that nobody reads
        RunSetup unwritable = setup({"keys"}, {{"keys.def", def}});
        // Each pass sets exactly one of the two flags. Writing to /dev/full fails for lack of
        // space. A pipe that nobody reads raises SIGPIPE, which by default would end the process,
        // but the run is expected to end with status 1 here too.
        unwritable.stdout_to_full = !closed_pipe;
        unwritable.stdout_to_closed_pipe = closed_pipe;
        RunResult run = run_padgen(unwritable);
        EXPECT_EQ(run.status, 1) << closed_pipe;
        // The keymap is complete although its success message could not be written. Status 1
        // therefore does not mean that the old keymap is still there.
        EXPECT_EQ(run.files["zelko.kmp"].content, "\x01" + record(0, 1, {"あ", "", "", "", ""})) << closed_pipe;
    }
}

TEST(Padgen, CompilesTheExample)
{
    std::ifstream in(EXAMPLES_DIR "/keys.def", std::ios::binary);
    std::ostringstream def;
    def << in.rdbuf();
    // A missing or unreadable example leaves def empty. An empty definition compiles without
    // error, so without this line the failure would show only later, as a wrong keymap.
    ASSERT_FALSE(def.str().empty());
    RunResult run = run_padgen(setup({"keys"}, {{"keys.def", def.str()}}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, CREATED);
    const std::string& keymap = run.files["zelko.kmp"].content;
    // Stops the test before substr could throw on a keymap that is too short for the first record.
    ASSERT_GT(keymap.size(), 20u);
    EXPECT_EQ(static_cast<unsigned char>(keymap[0]), 0x80 | 26);  // -G and 26 keys
    // K00 comes first and loses its first two words: 2 bytes for class and slot, 5 lengths and
    // three words of 2 bytes make the 13.
    EXPECT_EQ(keymap.substr(1, 13), record(0, 0, {"", "", "、", "。", "ー"}));
}

}  // namespace
