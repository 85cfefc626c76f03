/*
 * Writes findings one after another to a temporary file and reads them back through a single held
 * finding. The calls go in one order: open, add them all, start reading, peek and move on until
 * peek gives nullptr, close. A record that cannot be read whole ends the reading like the end of
 * the file.
 */
#include "finding_spool.h"

#include <cstring>

// A finding is written as its fixed fields, then its text and its shown
// line, each as long as it is.
struct SpooledHead {
    Severity severity;
    long line;
    long column;
    std::size_t text_length;
    std::size_t shown_length;
    bool shown_utf8;
    long home;
};

bool open_spool(FindingSpool& spool)
{
    spool.file = std::tmpfile();
    spool.has_held = false;
    return spool.file != nullptr;
}

void spool_finding(FindingSpool& spool, const Finding& finding)
{
    SpooledHead head{finding.severity, finding.line,         finding.column, std::strlen(finding.text),
                     finding.shown_length, finding.shown_utf8, finding.home};
    std::fwrite(&head, sizeof head, 1, spool.file);
    std::fwrite(finding.text, 1, head.text_length, spool.file);
    std::fwrite(finding.shown, 1, head.shown_length, spool.file);
}

void start_reading_spool(FindingSpool& spool)
{
    std::fflush(spool.file);
    std::rewind(spool.file);
    spool.has_held = false;
    next_spooled(spool);
}

// The pointer is to the held finding itself, so next_spooled overwrites what it shows.
const Finding* peek_spooled(FindingSpool& spool)
{
    return spool.has_held ? &spool.held : nullptr;
}

void next_spooled(FindingSpool& spool)
{
    SpooledHead head;
    spool.has_held = false;
    // A text of 639 bytes passes and one of 640 does not, as the terminator needs a byte; the
    // shown line has none and may fill its array.
    if (std::fread(&head, sizeof head, 1, spool.file) != 1 || head.text_length >= sizeof spool.held.text ||
        head.shown_length > sizeof spool.held.shown)
        return;
    Finding& f = spool.held;
    f.severity = head.severity;
    f.line = head.line;
    f.column = head.column;
    f.shown_length = head.shown_length;
    f.shown_utf8 = head.shown_utf8;
    f.home = head.home;
    if (std::fread(f.text, 1, head.text_length, spool.file) != head.text_length ||
        std::fread(f.shown, 1, head.shown_length, spool.file) != head.shown_length)
        return;
    // The text was written without its terminator.
    f.text[head.text_length] = '\0';
    spool.has_held = true;
}

void close_spool(FindingSpool& spool)
{
    if (spool.file)
        std::fclose(spool.file);
    spool.file = nullptr;
    spool.has_held = false;
}
