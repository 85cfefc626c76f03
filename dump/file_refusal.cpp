/*
 * Reports a file's problem and picks the status from the problem text.
 */
#include "file_refusal.h"

#include "run_messages.h"

int refuse_file(const char* program, const char* path, const char* problem)
{
    say_file_problem(program, shown_name(path), problem);
    return names_unreadable_file(problem) ? TROUBLE : FAILED;
}
