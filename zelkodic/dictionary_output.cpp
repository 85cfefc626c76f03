#include "dictionary_output.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "held_signals.h"
#include "system_io.h"
#include "text.h"

bool to_utf8(const std::string& sjis, std::string& utf8)
{
    // A byte of Shift-JIS gives at most three of UTF-8 (a half-width
    // katakana), and its LF one byte less than its CR LF.
    constexpr std::size_t UTF8_PER_BYTE = 3;
    utf8.clear();
    std::size_t written = 0;
    std::size_t at = 0;
    while (at < sjis.size()) {
        std::size_t end = sjis.find("\r\n", at);
        if (end == std::string::npos)
            return false;
        std::size_t room = (end - at) * UTF8_PER_BYTE + 1;
        if (utf8.size() - written < room)
            utf8.resize(std::max(utf8.size() * 2, written + room));
        Converted converted = convert_to_utf8(sjis.data() + at, end - at, utf8.data() + written, room - 1);
        if (converted.fault != TextFault::None)
            return false;
        written += converted.written;
        utf8[written++] = '\n';
        at = end + 2;
    }
    utf8.resize(written);
    return true;
}

namespace {

// The files of a run, replaced together, in the order begun.
struct FilePair {
    ReplacingFile files[2];
    const char* names[2] = {};
    int count = 0;
};

Written not_replaced(const char* name, ReplaceResult result, int error)
{
    Written written;
    written.kind = Written::Kind::NotReplaced;
    written.file = name;
    written.result = result;
    written.error = error;
    return written;
}

// Removes the temporary files of pair from the first'th on, leaving their
// old files as they were.
void give_up(FilePair& pair, int first, const HeldSignals& held)
{
    for (int i = first; i < pair.count; ++i)
        finish_replacing(&pair.files[i], held, false);
    pair.count = first;
}

// Begins replacing each of the names that is not nullptr. False, with every
// one begun given up and *written saying why, if one cannot be.
bool begin_pair(FilePair& pair, const char* first, const char* second, const HeldSignals& held, Written* written)
{
    pair.count = 0;
    for (const char* name : {first, second}) {
        if (name == nullptr)
            continue;
        ReplaceResult result = begin_replacing(name, &pair.files[pair.count]);
        if (result != ReplaceResult::Replaced) {
            int error = errno;
            give_up(pair, 0, held);
            *written = not_replaced(name, result, error);
            return false;
        }
        pair.names[pair.count++] = name;
    }
    return true;
}

// Ends the pair begun: every file whole on disk, then each renamed in turn.
// A failure before the first rename leaves every old file; one after it
// leaves the first new beside the second old, and says so.
Written finish_pair(FilePair& pair, const HeldSignals& held)
{
    for (int i = 0; i < pair.count; ++i) {
        if (!complete_replacing(&pair.files[i])) {
            int error = pair.files[i].error;
            give_up(pair, 0, held);
            return not_replaced(pair.names[i], ReplaceResult::CannotWrite, error);
        }
    }
    // Once the first is renamed, an ending signal waits until the second is
    // too: the pair is not parted by it.
    HeldSignals after_first = held;
    sigfillset(&after_first.before);
    for (int i = 0; i < pair.count; ++i) {
        if (finish_replacing(&pair.files[i], i == 0 ? held : after_first, true) == ReplaceResult::Replaced)
            continue;
        Written written = not_replaced(pair.names[i], ReplaceResult::CannotWrite, errno);
        give_up(pair, i + 1, held);
        if (i > 0) {
            written.kind = Written::Kind::OneReplaced;
            written.replaced = pair.names[0];
        }
        return written;
    }
    return Written{};
}

// Where the lines of one of the files written by pieces go: judged, and
// written to file (none for the dropped entries of a run without them).
struct PieceTo {
    ReplacingFile* file;
    PieceJudge judge;
};

void take_piece(void* context, const char* bytes, std::size_t size)
{
    PieceTo& to = *static_cast<PieceTo*>(context);
    judge_piece(to.judge, bytes, size);
    if (to.file != nullptr)
        write_replacing(to.file, bytes, size);
}

FilePair pair;  // large, and one at a time

}  // namespace

Written write_streamed(const EntryStore& store, const DictionaryPlan& plan, MadeDictionary& made, const char* output,
                       const char* dropped)
{
    HeldSignals held;
    hold_ending_signals(&held);
    Written written;
    if (!begin_pair(pair, dropped, output, held, &written)) {
        release_ending_signals(held);
        return written;
    }
    PieceTo kept_to{&pair.files[pair.count - 1], {}};
    kept_to.judge.limited = true;
    PieceTo dropped_to{dropped != nullptr ? &pair.files[0] : nullptr, {}};
    write_dictionary(store, plan, made, LineSink{take_piece, &kept_to}, LineSink{take_piece, &dropped_to});
    if (kept_to.judge.failed || dropped_to.judge.failed) {
        give_up(pair, 0, held);
        written.kind = Written::Kind::JudgeRefused;
    } else {
        written = finish_pair(pair, held);
    }
    pair.count = 0;
    release_ending_signals(held);
    return written;
}

Written write_whole(MadeDictionary& made, bool utf8, const char* output, const char* dropped)
{
    Written written;
    if (!passes_the_judge(made.bytes, true) || !passes_the_judge(made.dropped, false)) {
        written.kind = Written::Kind::JudgeRefused;
        return written;
    }
    std::string dictionary, dropped_bytes;
    if (utf8) {
        if (!to_utf8(made.bytes, dictionary) || !to_utf8(made.dropped, dropped_bytes)) {
            written.kind = Written::Kind::NotUtf8;
            return written;
        }
    } else {
        dictionary.swap(made.bytes);
        dropped_bytes.swap(made.dropped);
    }
    if (output == nullptr) {
        // Standard output, which no rename takes back, goes first: the
        // dropped entries replace their file only once the dictionary they
        // go with is out.
        std::fflush(stderr);
        if (!write_all(1, dictionary.data(), dictionary.size())) {
            written.write_error = errno;
            return written;
        }
    }
    HeldSignals held;
    hold_ending_signals(&held);
    if (begin_pair(pair, dropped, output, held, &written)) {
        if (dropped != nullptr)
            write_replacing(&pair.files[0], dropped_bytes.data(), dropped_bytes.size());
        if (output != nullptr)
            write_replacing(&pair.files[pair.count - 1], dictionary.data(), dictionary.size());
        written = finish_pair(pair, held);
    }
    pair.count = 0;
    release_ending_signals(held);
    return written;
}

void remove_begun_files()
{
    // Nothing is kept, so no waiting signal is looked for in held.
    HeldSignals held{};
    give_up(pair, 0, held);
}
