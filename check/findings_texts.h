// For the tests of the checks: the findings as "line:column text".
#pragma once

#include <string>
#include <vector>

#include "findings.h"

inline void append_finding_texts(const Findings& findings, std::vector<std::string>& texts)
{
    for (int f = 0; f < findings.count; ++f)
        texts.push_back(std::to_string(findings.item[f].line) + ":" + std::to_string(findings.item[f].column) + " " +
                        findings.item[f].text);
}
