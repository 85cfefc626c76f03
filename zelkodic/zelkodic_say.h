// What zelkodic says on standard error of its run, by its message table:
// each line after "zelkodic: ", and what it says of the dictionary made.
#pragma once

#include "dictionary_make.h"
#include "dictionary_output.h"
#include "source_read.h"
#include "zelkodic_messages.h"

// Prints "zelkodic: " and the message on one line.
void say(ZelkodicMessage id, ...);

// Prints "zelkodic: FILE: " and the message, cut to a problem's room, on
// one line after what standard output holds.
void say_of_file(const char* file, ZelkodicMessage id, ...);

// Says why the dictionary made (plan of made, from sources that counted
// counts) may not be written, if it may not: each row over its limit, a
// dictionary larger than an index describes, or no entry left of entry
// lines; with a note when the sources hold no entry line at all. True if
// it may be written.
bool say_refusals(const MadeDictionary& made, const DictionaryPlan& plan, const SourceCounts& counts);

// Says why what was made was not written, if it was not: true if it was.
bool say_written(const Written& written);

// Says, for each row that --fit cut, what was left out of it.
void say_left_out(const MadeDictionary& made);
