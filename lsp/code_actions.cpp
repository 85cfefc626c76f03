/*
 * Answers an editor's request for code actions. The findings already kept in the document's
 * diagnosis are filtered by the requested lines, and each one with a fix becomes a quick fix whose
 * text edits are computed from the document's current line text. Nothing is changed here: the
 * edits go back as JSON under the document's URI, for the editor to apply.
 */
#include "code_actions.h"

#include <cstdio>

#include "document_diagnostics.h"
#include "document_format.h"
#include "server_messages.h"
#include "translation.h"

namespace {

Json edit_json(const LanguageServer& server, const OpenDocument& document, long line, std::size_t from,
               std::size_t to, const std::string& text)
{
    return Json{{"range", range_json(server, document, line, from, to)}, {"newText", text}};
}

// A null diagnostic leaves the "diagnostics" member out; otherwise a copy goes in, tying the
// action to the finding it mends.
Json action_json(const std::string& uri, const char* title, Json edits, const Json* diagnostic)
{
    Json action{{"title", title}, {"kind", "quickfix"}, {"edit", {{"changes", {{uri, std::move(edits)}}}}}};
    if (diagnostic != nullptr)
        action["diagnostics"] = Json::array({*diagnostic});
    return action;
}

// The sure fix of a finding, if it has one.
void add_fix(const LanguageServer& server, const std::string& uri, const OpenDocument& document,
             const LineFinding& finding, Json& actions)
{
    std::string text = line_text(document, static_cast<std::size_t>(finding.line));
    Json diagnostic = diagnostic_json(server, document, finding);
    char title[128];
    switch (finding.fix) {
    case Fix::AddFinalSlash:
        // Both ends are the line's length, so the range is empty and the edit only inserts.
        actions.push_back(action_json(uri, _(FIX_FINAL_SLASH),
                                      Json::array({edit_json(server, document, finding.line, text.size(), text.size(), "/")}),
                                      &diagnostic));
        return;
    case Fix::DropEmptyWord: {
        std::size_t at = utf8_offset_of_column(text, finding.column);
        actions.push_back(action_json(uri, _(FIX_EMPTY_WORD),
                                      Json::array({edit_json(server, document, finding.line, at, at + 1, "")}),
                                      &diagnostic));
        return;
    }
    case Fix::MoveLine: {
        long target = finding.target;
        if (target == finding.line || target == finding.line + 1 || target < 0 ||
            static_cast<std::size_t>(target) > document.sjis.size())
            return;
        Json remove{{"range", {{"start", position_json(finding.line, 0)}, {"end", position_json(finding.line + 1, 0)}}},
                    {"newText", ""}};
        Json insert{{"range", {{"start", position_json(target, 0)}, {"end", position_json(target, 0)}}},
                    {"newText", text + "\n"}};
        std::snprintf(title, sizeof title, _(FIX_MOVE_LINE), target + 1);
        actions.push_back(action_json(uri, title, target < finding.line ? Json::array({insert, remove})
                                                                        : Json::array({remove, insert}),
                                      &diagnostic));
        return;
    }
    // Column and target count Shift-JIS bytes, so both ends are converted separately: column 10
    // with target 4 ends at column 14, though two kanji there take 6 bytes in UTF-8. The extra
    // byte removed is the "/" after the word.
    case Fix::DropRepeatedWord: {
        std::size_t from = utf8_offset_of_column(text, finding.column);
        std::size_t to = utf8_offset_of_column(text, finding.column + finding.target);
        std::snprintf(title, sizeof title, _(FIX_REPEATED_WORD), text.substr(from, to - from).c_str());
        actions.push_back(action_json(uri, title, Json::array({edit_json(server, document, finding.line, from, to + 1, "")}),
                                      &diagnostic));
        return;
    }
    case Fix::None:
        return;
    }
}

}  // namespace

void code_action(LanguageServer& server, const Json& id, const Json* params, std::string& out)
{
    std::string uri;
    OpenDocument* document = document_of(server, params, uri);
    const Json* range = member(params, "range");
    TextPosition start, end;
    if (!position_of(member(range, "start"), start) || !position_of(member(range, "end"), end))
        return send_error(out, id, INVALID_PARAMS_CODE, BAD_PARAMS);
    Json actions = Json::array();
    if (document != nullptr) {
        for (const LineFinding& finding : diagnosis_findings(document->diagnosis)) {
            if (finding.line >= start.line && finding.line <= end.line && finding.fix != Fix::None)
                add_fix(server, uri, *document, finding, actions);
        }
    }
    add_sort_action(server, params, actions);
    send_result(out, id, actions);
}

