// The command line and the ending shared by the two dump programs.
#pragma once

// Call first in main: a reader of standard output that goes away, or a
// file-size limit, becomes a write error that ends the run with status 1,
// instead of a signal that kills it.
void start_dump();

// Takes the file names of the command line: up to max_names of them, the
// rest of names left as they are (the defaults). -h or --help prints the
// usage and ends the run with status 0; an unknown option (any argument that starts with "-") or too many
// names prints it to standard error and ends the run with status 1.
void take_file_names(int argc, char** argv, const char* usage, const char** names, int max_names);

// Reports a problem with a file as one line on standard error,
// "program: file: problem", and ends the run with status 1.
[[noreturn]] void fail_file(const char* file, const char* problem);

// Ends the run: status 0 if everything reached standard output and ok is
// true, else 1 (with a line on standard error when the output was lost).
[[noreturn]] void end_dump(bool ok);
