/*
 * Stores findings in a fixed array, formatting the text and copying the line's bytes at once, so
 * that neither the line nor the arguments need outlive the call.
 */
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
    // The callback must set count to 0; if it leaves the array full, the new finding is dropped
    // and counted below.
    if (findings.count == FINDINGS_MAX && findings.hand_on)
        findings.hand_on(findings.context, findings);
    assert(findings.count >= 0 && findings.count <= FINDINGS_MAX);
    if (findings.count == FINDINGS_MAX) {
        findings.dropped += 1;
        return;
    }
    Finding& finding = findings.item[findings.count++];
    finding.severity = severity;
    finding.line = where.line;
    finding.column = where.column;
    finding.home = 0;
    finding.shown_utf8 = false;
    finding.shown_length = std::min(where.text_length, sizeof finding.shown);
    // A whole-file finding has a null text, which must not reach memcpy even with length 0.
    if (finding.shown_length > 0)
        std::memcpy(finding.shown, where.text, finding.shown_length);
    std::vsnprintf(finding.text, sizeof finding.text, message_format(message), arguments);
}
