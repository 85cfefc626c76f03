// zelkocheck's diagnosis of an open document, kept line by line: the one
// place where the server calls into zelkocheck's checks. The document is
// given as its lines in Shift-JIS, each with CR LF; what comes back is a
// list of findings per line and those of the whole file, with zelkocheck's
// messages and severities.
//
// A dictionary keeps each line's own verdict, which depends on that line
// alone, and redoes only the lines a change touched; the lines' rows are
// kept as runs of lines of one row, block by block, and zelkocheck's
// decision of the rows (order, sizes) and its whole-file findings are made
// again from them after each change. A definition is short and checked whole.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "document_lines.h"

enum class DocumentKind { Dictionary, Definition };

enum class FindingLevel { Error, Warning, Note };

// What mends a finding for certain, for a code action.
enum class Fix {
    None,
    AddFinalSlash,  // append "/" to the line
    DropEmptyWord,  // remove the "/" at the column
    MoveLine,       // move the line to before line target (0-based; the line count for the end)
    DropRepeatedWord,  // remove the word at the column, of target bytes, with its "/"
};

struct LineFinding {
    long line = -1;            // 0-based; -1 for the whole file
    long column = 1;           // 1-based Shift-JIS byte column, as zelkocheck counts it
    bool whole_line = false;   // an order or row finding: it concerns the line as a whole
    FindingLevel level = FindingLevel::Error;
    std::string message;       // UTF-8, zelkocheck's text
    Fix fix = Fix::None;
    long target = 0;           // Fix::MoveLine, Fix::DropRepeatedWord
};

struct DiagnosisState;  // the checks' own state, kept between changes

struct Diagnosis {
    DocumentKind kind = DocumentKind::Dictionary;
    std::shared_ptr<DiagnosisState> state;
};

// A fresh diagnosis of a document of kind, with no lines yet.
Diagnosis start_diagnosis(DocumentKind kind);

// After lines [first, first + inserted) of sjis replaced removed lines
// that stood at first, brings the diagnosis up to date with sjis (the
// document's lines now, each CR LF included). The first call after
// start_diagnosis gives first 0, removed 0 and inserted sjis.size().
void update_diagnosis(Diagnosis& diagnosis, const DocumentLines& sjis, std::size_t first,
                      std::size_t removed, std::size_t inserted);

// Every finding now, line by line in order, then those of the whole file.
std::vector<LineFinding> diagnosis_findings(const Diagnosis& diagnosis);

// Whether any finding is an error.
bool diagnosis_has_errors(const Diagnosis& diagnosis);

// For the hover of a dictionary's entry line: its row, the bytes of the
// row's entries, and whether the row is the last with entries (it has no
// limit). row is -1 for a line that is no entry taken into the rows.
struct RowInfo {
    int row = -1;
    std::int64_t size = 0;
    bool last = false;
};
RowInfo row_info(const Diagnosis& diagnosis, std::size_t line);

// The kind a file name tells, as zelkocheck tells it; a dictionary when it
// tells none.
DocumentKind document_kind_of_name(const char* name);
