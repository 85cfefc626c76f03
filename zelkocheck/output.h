// Standard output of zelkocheck, UTF-8 with LF line ends, gathered in a
// block and written in large pieces; and its lines on standard error.
#pragma once

#include <cstddef>

#include "check_messages.h"

// Adds bytes to standard output: count of them, or a NUL-terminated text.
void put(const char* bytes, std::size_t count);
void put_text(const char* text);

// A message of the table with its arguments.
void put_message(Message message, ...);

// Writes what is gathered. False if any write to standard output failed
// (errno says why); later writes are then dropped.
bool flush_output();

// A message on standard error, after what standard output has gathered,
// so that the two keep their order on a terminal.
void say_error(Message message, ...);
