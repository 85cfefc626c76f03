// The definition rules of padgen, applied to every line and going on after
// each problem: the syntax rules with exactly five words, option lines,
// key names, duplicate keys, and every word of a key line.
#pragma once

#include <cstddef>

#include "findings.h"
#include "definition_line.h"
#include "keymap_builder.h"
#include "keymap_format.h"

struct DefinitionCheck {
    KeymapBuilder builder;
    long first_line[KEY_COUNT] = {};  // the line that first defined each key; 0 for none
};

// Makes check fresh for a new definition.
void start_definition(DefinitionCheck& check);

// A line's verdict: the first syntax rule it breaks, or what the keymap
// builder refused.
struct DefinitionVerdict {
    SyntaxRule rule = SyntaxRule::None;
    DefinitionLine judged;
    DefinitionProblem problem;
    bool refused() const { return rule != SyntaxRule::None || problem.kind != DefinitionProblem::Kind::None; }
};

// Checks the line of length bytes (CR LF included) that starts the file's
// line line_number. A line without a problem is taken into the keymap at
// once; a refused one changes nothing.
DefinitionVerdict definition_verdict(DefinitionCheck& check, const char* line, std::size_t length, long line_number);

// Adds the problems of a refused line: its rule or the builder's problem,
// then those of the words after the refused one. A key line refused for a
// word still counts as the key's definition, so that a second one is
// reported as a duplicate.
void report_definition(DefinitionCheck& check, const DefinitionVerdict& verdict, const Where& where,
                       std::size_t length, Findings& findings);
