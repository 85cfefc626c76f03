#include "diagnosis.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "dictionary_end.h"
#include "entry_line.h"
#include "in_parts.h"
#include "kana_rows.h"
#include "line_check.h"
#include "row_order.h"

namespace {

// The lines are kept in blocks of STRIDE, each with the runs of lines of
// one row that it holds, so that a change makes again only the runs of the
// blocks it touched (or shifted).
constexpr std::size_t STRIDE = 4096;

// Kept for every line, so small: most lines have no finding of their own.
struct OwnVerdict {
    EntryKeys keys;            // an entry's, for its repeats
    std::unique_ptr<std::vector<LineFinding>> own;
    std::int16_t row = NOT_AN_ENTRY;  // the row of an entry that passed the line rules
    bool repeated_word = false;  // an entry that holds a word twice
};
static_assert(ROW_COUNT <= INT16_MAX && NOT_AN_ENTRY >= INT16_MIN && NOT_AN_ENTRY <= INT16_MAX);

// Lines [first, first + lines) of one row (or NOT_AN_ENTRY), bytes in all.
struct LineRun {
    std::uint32_t first = 0;
    std::uint32_t lines = 0;
    std::uint64_t bytes = 0;
    int row = NOT_AN_ENTRY;
};

}  // namespace

struct DiagnosisState {
    std::vector<OwnVerdict> lines;
    std::vector<std::vector<LineRun>> runs;  // runs[k]: those of lines [k * STRIDE, (k + 1) * STRIDE)
    std::vector<std::uint32_t> block_own;    // lines with own findings in each block, to pass over clean ones
    std::vector<Segment> decided;            // zelkocheck's segments of the lines, their order decided
    std::vector<LineFinding> repeats;        // of the entries' repeats, in the order of their lines
    std::vector<LineFinding> row_findings;   // in the order of their lines
    std::vector<LineFinding> file;           // the whole file's
    std::vector<LineFinding> definition;     // a definition's, every one
};

namespace {

// The checks' report of one line at a time; large, so kept once, and once
// more for each further part of the lines judged at once.
Findings scratch;
Findings part_scratch[MOST_PARTS - 1];

FindingLevel level_of(Severity severity)
{
    return severity == Severity::Error ? FindingLevel::Error
           : severity == Severity::Warning ? FindingLevel::Warning
                                           : FindingLevel::Note;
}

// The findings of from (scratch unless told) as the server's, at 0-based
// line of the file.
void take_scratch(std::vector<LineFinding>& into, Findings& from = scratch)
{
    for (int f = 0; f < from.count; ++f) {
        const Finding& finding = from.item[f];
        LineFinding item;
        item.line = finding.line - 1;
        item.column = finding.column;
        item.level = level_of(finding.severity);
        item.message = finding.text;
        into.push_back(std::move(item));
    }
    from.count = 0;
}

// The bytes of line i without its CR LF, as zelkocheck's Where.
Where where_of(const DocumentLines& sjis, std::size_t i, long column = 1)
{
    assert(sjis[i].size() >= 2);
    return Where{static_cast<long>(i) + 1, column, sjis[i].data(), sjis[i].size() - 2};
}

// Line i of the document as the checks read it: an editor's line has its
// CR LF, and one too long is measured whole.
ReadLine read_of(const DocumentLines& sjis, std::size_t i)
{
    Where where = where_of(sjis, i);
    bool too_long = where.text_length > LONGEST_LINE_TEXT;
    return ReadLine{where, sjis[i].size(), too_long ? LineCut::TooLong : LineCut::None, where.text_length};
}

// The checks of line i, on check, and its verdict.
struct CheckedLine {
    LineVerdict verdict;
    LineTaken taken;
};
CheckedLine check_document_line(LineCheck& check, const DocumentLines& sjis, std::size_t i)
{
    ReadLine read = read_of(sjis, i);
    CheckedLine checked;
    checked.verdict = line_verdict(check, sjis[i].data(), sjis[i].size(), read.where.line, read.cut);
    checked.taken = line_check(check, checked.verdict, read, false);
    return checked;
}

// The findings of found as the own ones of a verdict.
void take_own(OwnVerdict& verdict, Findings& found)
{
    if (found.count == 0)
        return;
    if (!verdict.own)
        verdict.own = std::make_unique<std::vector<LineFinding>>();
    take_scratch(*verdict.own, found);
}

// The own verdict of dictionary line i, which depends on its bytes alone.
// It runs on every line of a document opened, so its calls are made in
// place, as those of find_repeats are.
[[gnu::flatten]] OwnVerdict judge_line(const DocumentLines& sjis, std::size_t i, Findings& found)
{
    OwnVerdict verdict;
    std::string_view line = sjis[i];
    // The repeats are found over the whole document, after the lines.
    LineCheck check{FileKind::Dictionary, "dicrows", nullptr, nullptr, &found};
    CheckedLine checked = check_document_line(check, sjis, i);
    // A sure fix of the first rule the line breaks (a cut line breaks none).
    int rule_finding = checked.taken.rules_at;
    bool has_rule_finding = checked.taken.row < 0 && found.count > rule_finding;
    take_own(verdict, found);
    if (checked.taken.row >= 0) {
        verdict.row = static_cast<std::int16_t>(checked.taken.row);
        Where where = where_of(sjis, i);
        verdict.keys = entry_keys(where.text, where.text_length);
        verdict.repeated_word = repeated_word(where.text, where.text_length).column > 0;
        return verdict;
    }
    if (has_rule_finding) {
        LineFinding& finding = (*verdict.own)[static_cast<std::size_t>(rule_finding)];
        SyntaxRule rule = checked.verdict.entry.rule;
        if (rule == SyntaxRule::EmptyWord)
            finding.fix = Fix::DropEmptyWord;
        else if (rule == SyntaxRule::NoFinalSlash && std::memchr(line.data(), '/', line.size() - 2) &&
                 std::memchr(line.data(), '\0', line.size()) == nullptr)
            finding.fix = Fix::AddFinalSlash;
    }
    return verdict;
}

// The verdicts of lines [first, first + count) of sjis into verdicts,
// which holds count: the lines of a whole text in parts at once, as each
// verdict depends on its line alone.
void judge_lines(const DocumentLines& sjis, std::size_t first, std::size_t count, OwnVerdict* verdicts)
{
    auto judge = [&](int part, std::size_t from, std::size_t to) {
        Findings& found = part == 0 ? scratch : part_scratch[part - 1];
        for (std::size_t i = from; i < to; ++i)
            verdicts[i] = judge_line(sjis, first + i, found);
    };
    in_parts(parts_for(count, PART_LINES), count, judge);
}

// The runs of lines of block k, and how many of them have own findings.
void make_block(DiagnosisState& state, const DocumentLines& sjis, std::size_t k)
{
    std::vector<LineRun>& runs = state.runs[k];
    runs.clear();
    state.block_own[k] = 0;
    std::size_t end = std::min(state.lines.size(), (k + 1) * STRIDE);
    for (std::size_t i = k * STRIDE; i < end; ++i) {
        const OwnVerdict& verdict = state.lines[i];
        state.block_own[k] += verdict.own ? 1 : 0;
        if (runs.empty() || runs.back().row != verdict.row)
            runs.push_back(LineRun{static_cast<std::uint32_t>(i), 0, 0, verdict.row});
        runs.back().lines += 1;
        runs.back().bytes += sjis[i].size();
    }
}

// zelkocheck's reading again of a line of the document, by its number.
FileLine read_document_line(void* context, std::uint64_t, std::uint64_t, bool, long line_number)
{
    const DocumentLines& sjis = *static_cast<const DocumentLines*>(context);
    FileLine line;
    assert(line_number >= 1 && static_cast<std::size_t>(line_number) <= sjis.size());
    std::string_view bytes = sjis[static_cast<std::size_t>(line_number - 1)];
    line.text_length = std::min(bytes.size() - 2, sizeof line.text);
    std::memcpy(line.text, bytes.data(), line.text_length);
    line.length = bytes.size();
    line.lfs = 1;
    return line;
}

// zelkocheck's findings of the rows as the server's: on a line, they
// concern the line as a whole; an order slip is fixed by moving the line.
void take_row_finding(void* context, const Finding& finding)
{
    DiagnosisState& state = *static_cast<DiagnosisState*>(context);
    LineFinding item;
    item.line = finding.line - 1;
    item.column = finding.column;
    item.whole_line = finding.line > 0;
    item.level = level_of(finding.severity);
    item.message = finding.text;
    if (finding.home > 0) {
        item.fix = Fix::MoveLine;
        item.target = finding.home - 1;
    }
    (finding.line > 0 ? state.row_findings : state.file).push_back(std::move(item));
}

// The entries of a row whose repeats are diagnosed: every row within the
// size limit, while a change to a document with a large last row is
// answered within a few milliseconds (zelkocheck compares more).
constexpr std::uint32_t EDITOR_ROW_ENTRIES = 8192;

// zelkocheck's repeats of the entries, in the order of the file, from the
// runs of the blocks: a run of a row past the entries compared is passed
// over whole, its first line noted. It runs over every entry on every
// change, so its calls are made in place (the compiler does not choose to
// once the checks' other callers of them are linked into the server too).
[[gnu::flatten]] void find_repeats(DiagnosisState& state, const DocumentLines& sjis)
{
    static RepeatTable table;
    start_repeats(table, EDITOR_ROW_ENTRIES);
    state.repeats.clear();
    for (const std::vector<LineRun>& runs : state.runs) {
        for (const LineRun& run : runs) {
            if (run.row == NOT_AN_ENTRY)
                continue;
            for (std::size_t i = run.first; i < run.first + run.lines; ++i) {
                const OwnVerdict& verdict = state.lines[i];
                Where where = where_of(sjis, i);
                if (!repeats_wanted(table, run.row)) {
                    report_repeats_passed(table, run.row, where, scratch);
                    take_scratch(state.repeats);
                    break;
                }
                Repeat repeat = take_entry_keys(table, run.row, where.line, verdict.keys);
                if (verdict.repeated_word)
                    report_repeated_word(where, scratch);
                report_repeat(where, verdict.keys, repeat, scratch);
                std::size_t before = state.repeats.size();
                take_scratch(state.repeats);
                if (verdict.repeated_word) {
                    RepeatedWord word = repeated_word(where.text, where.text_length);
                    state.repeats[before].fix = Fix::DropRepeatedWord;
                    state.repeats[before].target = static_cast<long>(word.length);
                }
            }
        }
    }
}

// The segments of zelkocheck's order decision, made from the runs of the
// blocks; one store serves every document, as the server does one at a time.
SegmentStore segments;

// zelkocheck's decision of the rows over the runs, and its findings of the
// rows and of the whole file.
void decide_rows(DiagnosisState& state, const DocumentLines& sjis)
{
    clear_segments(segments);
    for (const std::vector<LineRun>& runs : state.runs) {
        for (const LineRun& run : runs)
            add_lines(segments, run.row, static_cast<long>(run.first) + 1, run.lines, run.bytes, false);
    }
    decide_row_order(segments);
    state.decided.resize(segments.count);
    for (std::size_t i = 0; i < segments.count; ++i)
        state.decided[i] = segments.at(i);
    state.row_findings.clear();
    state.file.clear();
    // A row near its limit is told at its line, as information.
    report_rows(segments, LineReader{read_document_line, const_cast<DocumentLines*>(&sjis)}, false,
                FindingSink{take_row_finding, &state}, true);
}

// A definition, checked whole.
void check_definition(DiagnosisState& state, const DocumentLines& sjis)
{
    static DefinitionCheck definition;
    start_definition(definition);
    LineCheck check{FileKind::Definition, "padgen", &definition, nullptr, &scratch};
    state.definition.clear();
    for (std::size_t i = 0; i < sjis.size(); ++i) {
        check_document_line(check, sjis, i);
        take_scratch(state.definition);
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

void update_diagnosis(Diagnosis& diagnosis, const DocumentLines& sjis, std::size_t first,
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
    if (state.lines.empty()) {
        // A whole text: its verdicts go straight where they are kept.
        state.lines.resize(inserted);
        judge_lines(sjis, 0, inserted, state.lines.data());
    } else if (removed == inserted) {
        judge_lines(sjis, first, inserted, state.lines.data() + first);
    } else {
        at = state.lines.erase(at, at + static_cast<std::ptrdiff_t>(removed));
        std::vector<OwnVerdict> fresh(inserted);
        judge_lines(sjis, first, inserted, fresh.data());
        state.lines.insert(at, std::make_move_iterator(fresh.begin()), std::make_move_iterator(fresh.end()));
    }
    // Lines after first moved to other blocks when their count changed.
    std::size_t blocks = (state.lines.size() + STRIDE - 1) / STRIDE;
    std::size_t from = first / STRIDE;
    std::size_t to = removed == inserted ? (first + inserted + STRIDE - 1) / STRIDE : blocks;
    state.runs.resize(blocks);
    state.block_own.resize(blocks);
    for (std::size_t k = from; k < std::min(to, blocks); ++k)
        make_block(state, sjis, k);
    find_repeats(state, sjis);
    decide_rows(state, sjis);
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
        if (!state.lines[i].own)
            continue;
        for (const LineFinding& finding : *state.lines[i].own) {
            all.push_back(finding);
            all.back().line = static_cast<long>(i);
        }
    }
    // On one line, as zelkocheck prints them: the line's own, its repeats, its row's.
    auto by_line = [](const LineFinding& a, const LineFinding& b) { return a.line < b.line; };
    std::vector<LineFinding> lines;
    lines.reserve(all.size() + state.repeats.size());
    std::merge(all.begin(), all.end(), state.repeats.begin(), state.repeats.end(), std::back_inserter(lines), by_line);
    std::vector<LineFinding> merged;
    merged.reserve(lines.size() + state.row_findings.size() + state.file.size());
    std::merge(lines.begin(), lines.end(), state.row_findings.begin(), state.row_findings.end(),
               std::back_inserter(merged), by_line);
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
    if (diagnosis.kind != DocumentKind::Dictionary || line >= state.lines.size())
        return info;
    // The segment that holds the line: the last that starts on it or before.
    auto after = std::upper_bound(state.decided.begin(), state.decided.end(), line + 1,
                                  [](std::size_t number, const Segment& s) { return number < s.first_line; });
    if (after == state.decided.begin())
        return info;
    const Segment& holder = *(after - 1);
    if (segment_row(holder) == NOT_AN_ENTRY || !segment_kept(holder))
        return info;
    info.row = segment_row(holder);
    int last = -1;
    for (const Segment& s : state.decided) {
        if (segment_row(s) == NOT_AN_ENTRY || !segment_kept(s))
            continue;
        last = std::max(last, segment_row(s));
        if (segment_row(s) == info.row)
            info.size += s.bytes;
    }
    info.last = info.row == last;
    return info;
}

DocumentKind document_kind_of_name(const char* name)
{
    return kind_of_name(name) == FileKind::Definition ? DocumentKind::Definition : DocumentKind::Dictionary;
}
