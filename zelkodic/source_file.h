// The whole of a source file, or of standard input, in memory.
#pragma once

#include <string>

// Reads all of the file name ("-": standard input) into bytes. Returns 0,
// or the errno of what failed; *opening says whether it was the open.
int read_whole_file(const char* name, std::string& bytes, bool* opening);
