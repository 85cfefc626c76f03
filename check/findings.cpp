#include "findings.h"

#include <algorithm>
#include <cassert>
#include <cstdarg>
#include <cstdio>
#include <cstring>

void add_finding(Findings& findings, Severity severity, const Where& where, Message message, ...)
{
    std::va_list arguments;
    va_start(arguments, message);
    add_finding_v(findings, severity, where, message, arguments);
    va_end(arguments);
}

void add_finding_v(Findings& findings, Severity severity, const Where& where, Message message, std::va_list arguments)
{
    assert(findings.count < FINDINGS_MAX);
    Finding& finding = findings.item[findings.count++];
    finding.severity = severity;
    finding.line = where.line;
    finding.column = where.column;
    finding.home = 0;
    finding.shown_utf8 = false;
    finding.shown_length = std::min(where.text_length, sizeof finding.shown);
    if (finding.shown_length > 0)
        std::memcpy(finding.shown, where.text, finding.shown_length);
    std::vsnprintf(finding.text, sizeof finding.text, message_format(message), arguments);
}
