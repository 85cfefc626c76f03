// The files a made dictionary goes to: the dictionary and the entries left
// out to fit, each replaced whole, and the two as a pair, so that an old
// dictionary is never left beside new dropped entries, nor the other way,
// by a failure before their renames.
#pragma once

#include <string>

#include "dictionary_make.h"
#include "replace_file.h"

// The UTF-8 form, with LF line ends, of a dictionary in Shift-JIS with CR
// LF; false if a line has no CR LF or does not convert.
bool to_utf8(const std::string& sjis, std::string& utf8);

// What came of writing the files.
struct Written {
    enum class Kind {
        Files,         // every file written (and standard output, unless write_error says not)
        JudgeRefused,  // the shared judge refused a line made: nothing written
        NotUtf8,       // the dictionary made does not convert to UTF-8: nothing written
        NotReplaced,   // file was not replaced (result, error), nor any other
        OneReplaced,   // file was not replaced (result, error), but replaced was, before it
    };
    Kind kind = Kind::Files;
    const char* file = nullptr;
    ReplaceResult result = ReplaceResult::Replaced;
    int error = 0;                   // the errno of what failed
    const char* replaced = nullptr;  // OneReplaced: the file that holds its new bytes
    int write_error = 0;             // the errno of a failed write of standard output
};

// Writes the dictionary that plan (plan_dictionary of store, made) gives
// to the file output as it is made, and its dropped entries to the file
// dropped (none for nullptr), every line seen by the shared judge first.
Written write_streamed(const EntryStore& store, const DictionaryPlan& plan, MadeDictionary& made, const char* output,
                       const char* dropped);

// Writes the dictionary made, held whole (in UTF-8 with utf8): the
// dictionary to the file output, or to standard output for nullptr, and its
// dropped entries to the file dropped (none for nullptr). What is written is
// what dicrows reads: the shared judge sees every line.
Written write_whole(MadeDictionary& made, bool utf8, const char* output, const char* dropped);

// Removes the temporary files of a write begun and not finished, leaving
// their old files as they were: for a run that must end at once, in the
// middle of write_streamed. Uses no heap.
void remove_begun_files();
