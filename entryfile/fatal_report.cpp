#include "fatal_report.h"

#include "console.h"
#include "entry_messages.h"

[[noreturn]] void fail_entry(const char* detail, long line_number, const char* line,
                             const char* detail_arg)
{
    out_text(ENTRY_FORMAT_BANNER);
    out_format("[Line:%ld]%s\n", line_number, line);
    if (detail_arg)
        out_format(detail, detail_arg);
    else
        out_text(detail);
    end_run(RunEnd::Failure);
}
