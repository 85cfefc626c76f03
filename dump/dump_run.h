// The command line and the ending shared by the two dump programs.
#pragma once

// Call first in main: a reader of standard output that goes away, or a
// file-size limit, becomes a write error that ends the run with status 1,
// instead of a signal that kills it.
void start_dump();

// Takes the file names of the command line: up to max_names of them, the
// rest of names left as they are (the defaults). -h or --help prints the
// usage and --version the version, on standard output, and ends the run
// with status 0; -- ends the options, and - names standard input. An
// unknown option (any other argument that starts with "-"), too many names
// or - twice prints the problem and the usage to standard error and ends
// the run with status 1.
void take_file_names(int argc, char** argv, const char* usage, const char** names, int max_names);

// True for the name "-", which stands for standard input.
bool is_standard_input(const char* name);

// The name of a file in messages: "standard input" for "-".
const char* shown_name(const char* name);

// Reports a problem with a file as one line on standard error,
// "program: file: problem", and ends the run with status 1.
[[noreturn]] void fail_file(const char* file, const char* problem);

// Ends the run: status 0 if everything reached standard output and ok is
// true, else 1 (with a line on standard error when the output was lost).
[[noreturn]] void end_dump(bool ok);
