// The signal settings that kmpdump, idxdump, zelkolookup and zelkocheck
// start with.
#pragma once

// Call first in main. A reader of standard output that goes away ends the
// program quietly by SIGPIPE, as it ends any other filter; a file-size
// limit that cuts standard output becomes a write error that the run reports.
void set_program_signals();
