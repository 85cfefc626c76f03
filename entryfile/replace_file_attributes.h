// The extended attributes of a file that is replaced, ACLs included, kept
// on the file that replaces it.
#pragma once

#include "output_path.h"

// Copies every extended attribute of the file at path (which exists, and
// is no link) onto the open file fd: the user's, the access and default
// ACLs, and whatever else this process may set. An attribute it may not
// read or set is passed over; nothing is reported.
void keep_attributes(int fd, const OutputPath& path);
