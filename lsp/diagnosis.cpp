#include "diagnosis.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "command_line.h"
#include "definition_check.h"
#include "dictionary_check.h"
#include "entry_line.h"

namespace {

// The rows' state is saved before every STRIDE-th line, so that a change
// follows the rows again from at most STRIDE lines before it.
constexpr std::size_t STRIDE = 4096;

struct LineVerdict {
    std::uint32_t length = 0;  // bytes, CR LF included
    std::int16_t row = -1;
    bool entry = false;        // passed the line rules: the rows take it
    bool taken = false;        // the rows took it (not passed over as out of order)
    std::vector<LineFinding> own;
};

struct Saved {
    DictionaryCheck check;
    std::size_t row_findings = 0;  // how many the rows had found before this line
};

}  // namespace

struct DiagnosisState {
    std::vector<LineVerdict> lines;
    std::vector<Saved> saved;               // saved[k]: before line k * STRIDE
    std::vector<LineFinding> row_findings;  // in the order the rows found them
    std::vector<LineFinding> file;          // the whole file's
    std::vector<LineFinding> definition;    // a definition's, every one
    std::vector<std::uint32_t> block_own;   // lines with own findings in each STRIDE lines, to pass over clean ones
};

namespace {

// The checks' report of one line at a time; large, so kept once.
Findings scratch;

// The findings of scratch as the server's, at 0-based line of the file.
void take_scratch(std::vector<LineFinding>& into, bool whole_line)
{
    for (int f = 0; f < scratch.count; ++f) {
        const Finding& finding = scratch.item[f];
        LineFinding item;
        item.line = finding.line - 1;
        item.column = finding.column;
        item.whole_line = whole_line && finding.line > 0;
        item.level = finding.severity == Severity::Error ? FindingLevel::Error : FindingLevel::Warning;
        item.message = finding.text;
        into.push_back(std::move(item));
    }
    scratch.count = 0;
}

// The bytes of line i without its CR LF, as zelkocheck's Where.
Where where_of(const std::vector<std::string>& sjis, std::size_t i, long column = 1)
{
    assert(sjis[i].size() >= 2);
    return Where{static_cast<long>(i) + 1, column, sjis[i].data(), sjis[i].size() - 2};
}

// The reading problems that come before a line's rules: a NUL, a Ctrl-Z.
// True when the line is too long to be judged, which is then reported.
bool check_reading(const std::vector<std::string>& sjis, std::size_t i, const char* program)
{
    Where where = where_of(sjis, i);
    if (const void* nul = std::memchr(where.text, '\0', where.text_length)) {
        Where at = where;
        at.column = static_cast<const char*>(nul) - where.text + 1;
        add_finding(scratch, Severity::Warning, at, Message::NulByte, program);
    }
    if (const void* mark = std::memchr(where.text, END_OF_FILE_MARK, where.text_length)) {
        Where at = where;
        at.column = static_cast<const char*>(mark) - where.text + 1;
        add_finding(scratch, Severity::Warning, at, Message::CtrlZInLine, program);
    }
    if (where.text_length <= LONGEST_LINE_TEXT)
        return false;
    where.column = static_cast<long>(LONGEST_LINE_TEXT) + 1;
    add_finding(scratch, Severity::Error, where, Message::LineTooLong, where.text_length, LONGEST_LINE_TEXT);
    return true;
}

// The own verdict of dictionary line i, which depends on its bytes alone.
LineVerdict judge_line(const std::vector<std::string>& sjis, std::size_t i)
{
    LineVerdict verdict;
    const std::string& line = sjis[i];
    verdict.length = static_cast<std::uint32_t>(line.size());
    bool too_long = check_reading(sjis, i, "dicrows");
    take_scratch(verdict.own, false);
    if (too_long)
        return verdict;
    DictionaryLine judged = judge_dictionary_line(line.data(), line.size());
    if (!judged.refused()) {
        verdict.entry = true;
        verdict.row = static_cast<std::int16_t>(judged.row);
        return verdict;
    }
    std::size_t before = verdict.own.size();
    report_entry(judged, where_of(sjis, i), line.size(), scratch);
    take_scratch(verdict.own, false);
    if (verdict.own.size() > before) {
        LineFinding& finding = verdict.own[before];
        if (judged.rule == SyntaxRule::EmptyWord)
            finding.fix = Fix::DropEmptyWord;
        else if (judged.rule == SyntaxRule::NoFinalSlash && std::memchr(line.data(), '/', line.size() - 2) &&
                 std::memchr(line.data(), '\0', line.size()) == nullptr)
            finding.fix = Fix::AddFinalSlash;
    }
    return verdict;
}

// Where a line of row that the rows pass over belongs: after the row's
// last line, or before the first line of the next row that has entries.
long home_of(const DictionaryCheck& check, int row)
{
    if (check.first_line[row] > 0)
        return check.last_line[row];  // 1-based last line: the 0-based index after it
    int later = row + 1;
    while (later < ROW_COUNT && check.first_line[later] == 0)
        later += 1;
    return later < ROW_COUNT ? check.first_line[later] - 1 : 0;
}

// Follows the rows again from line from on, and makes the whole-file
// findings from their end.
void follow_rows(DiagnosisState& state, const std::vector<std::string>& sjis, std::size_t from)
{
    if (state.saved.empty()) {
        state.saved.emplace_back();
        start_dictionary(state.saved[0].check);
    }
    std::size_t k = std::min(from / STRIDE, state.saved.size() - 1);
    state.saved.resize(k + 1);
    DictionaryCheck check = state.saved[k].check;
    state.row_findings.resize(state.saved[k].row_findings);
    state.block_own.resize(k);
    for (std::size_t i = k * STRIDE; i < state.lines.size(); ++i) {
        if (i % STRIDE == 0)
            state.block_own.push_back(0);
        state.block_own.back() += state.lines[i].own.empty() ? 0 : 1;
        if (i % STRIDE == 0 && i / STRIDE == state.saved.size())
            state.saved.push_back(Saved{check, state.row_findings.size()});
        LineVerdict& verdict = state.lines[i];
        verdict.taken = false;
        if (!verdict.entry)
            continue;
        int row = verdict.row;
        long home = row < check.tracker.cur ? home_of(check, row) : 0;
        take_entry(check, row, where_of(sjis, i), verdict.length, scratch);
        verdict.taken = check.last_line[row] == static_cast<long>(i) + 1;
        std::size_t before = state.row_findings.size();
        take_scratch(state.row_findings, true);
        if (!verdict.taken && state.row_findings.size() > before) {
            state.row_findings[before].fix = Fix::MoveLine;
            state.row_findings[before].target = home;
        }
    }
    finish_dictionary(check, scratch);
    state.file.clear();
    take_scratch(state.file, false);
}

// A definition, checked whole.
void check_definition(DiagnosisState& state, const std::vector<std::string>& sjis)
{
    static DefinitionCheck check;
    start_definition(check);
    state.definition.clear();
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        bool too_long = check_reading(sjis, i, "padgen");
        if (!too_long) {
            DefinitionVerdict verdict = definition_verdict(check, sjis[i].data(), sjis[i].size(), static_cast<long>(i) + 1);
            if (verdict.refused())
                report_definition(check, verdict, where_of(sjis, i), sjis[i].size(), scratch);
        }
        take_scratch(state.definition, false);
    }
}

}  // namespace

Diagnosis start_diagnosis(DocumentKind kind)
{
    Diagnosis diagnosis;
    diagnosis.kind = kind;
    diagnosis.state = std::make_shared<DiagnosisState>();
    return diagnosis;
}

void update_diagnosis(Diagnosis& diagnosis, const std::vector<std::string>& sjis, std::size_t first,
                      std::size_t removed, std::size_t inserted)
{
    DiagnosisState& state = *diagnosis.state;
    if (diagnosis.kind == DocumentKind::Definition) {
        check_definition(state, sjis);
        return;
    }
    assert(first + removed <= state.lines.size());
    assert(state.lines.size() - removed + inserted == sjis.size());
    auto at = state.lines.begin() + static_cast<std::ptrdiff_t>(first);
    if (removed == inserted) {
        for (std::size_t i = 0; i < inserted; ++i)
            state.lines[first + i] = judge_line(sjis, first + i);
    } else {
        at = state.lines.erase(at, at + static_cast<std::ptrdiff_t>(removed));
        std::vector<LineVerdict> fresh;
        fresh.reserve(inserted);
        for (std::size_t i = 0; i < inserted; ++i)
            fresh.push_back(judge_line(sjis, first + i));
        state.lines.insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    }
    follow_rows(state, sjis, first);
}

std::vector<LineFinding> diagnosis_findings(const Diagnosis& diagnosis)
{
    const DiagnosisState& state = *diagnosis.state;
    if (diagnosis.kind == DocumentKind::Definition)
        return state.definition;
    std::vector<LineFinding> all;
    for (std::size_t i = 0; i < state.lines.size(); ++i) {
        if (i % STRIDE == 0 && state.block_own[i / STRIDE] == 0) {
            i += STRIDE - 1;
            continue;
        }
        for (const LineFinding& finding : state.lines[i].own) {
            all.push_back(finding);
            all.back().line = static_cast<long>(i);
        }
    }
    std::vector<LineFinding> rows = state.row_findings;
    std::stable_sort(rows.begin(), rows.end(),
                     [](const LineFinding& a, const LineFinding& b) { return a.line < b.line; });
    std::vector<LineFinding> merged;
    merged.reserve(all.size() + rows.size() + state.file.size());
    std::merge(all.begin(), all.end(), rows.begin(), rows.end(), std::back_inserter(merged),
               [](const LineFinding& a, const LineFinding& b) { return a.line < b.line; });
    merged.insert(merged.end(), state.file.begin(), state.file.end());
    return merged;
}

bool diagnosis_has_errors(const Diagnosis& diagnosis)
{
    for (const LineFinding& finding : diagnosis_findings(diagnosis)) {
        if (finding.level == FindingLevel::Error)
            return true;
    }
    return false;
}

RowInfo row_info(const Diagnosis& diagnosis, std::size_t line)
{
    RowInfo info;
    const DiagnosisState& state = *diagnosis.state;
    if (diagnosis.kind != DocumentKind::Dictionary || line >= state.lines.size() || !state.lines[line].taken)
        return info;
    info.row = state.lines[line].row;
    int last = -1;
    for (const LineVerdict& verdict : state.lines) {
        if (!verdict.taken)
            continue;
        last = std::max(last, static_cast<int>(verdict.row));
        if (verdict.row == info.row)
            info.size += verdict.length;
    }
    info.last = info.row == last;
    return info;
}

DocumentKind document_kind_of_name(const char* name)
{
    FileKind kind = FileKind::Dictionary;
    if (kind_of_name(name, kind) && kind == FileKind::Definition)
        return DocumentKind::Definition;
    return DocumentKind::Dictionary;
}
