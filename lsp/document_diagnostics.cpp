#include "document_diagnostics.h"

#include <cstdio>

#include "server_messages.h"

namespace {

constexpr int SEVERITY_ERROR = 1;
constexpr int SEVERITY_WARNING = 2;
constexpr int SEVERITY_INFORMATION = 3;  // zelkocheck's notes

}  // namespace

// A finding as a diagnostic: from zelkocheck's column over that character,
// to the line's end for one of order or rows, 0:0 for the whole file.
Json diagnostic_json(const LanguageServer& server, const OpenDocument& document, const LineFinding& finding)
{
    Json range;
    if (finding.line < 0) {
        range = Json{{"start", position_json(0, 0)}, {"end", position_json(0, 0)}};
    } else {
        const std::string& text = document.text[static_cast<std::size_t>(finding.line)];
        // An editor jumps to a range's start: zelkocheck's column, always.
        std::size_t from = utf8_offset_of_column(text, finding.column);
        std::size_t to = finding.whole_line ? text.size() : from + utf8_length_at(text, from);
        range = range_json(server, document, finding.line, from, to);
    }
    return Json{{"range", range},
                {"severity", finding.level == FindingLevel::Error     ? SEVERITY_ERROR
                             : finding.level == FindingLevel::Warning ? SEVERITY_WARNING
                                                                      : SEVERITY_INFORMATION},
                {"source", "zelkocheck"},
                {"message", finding.message}};
}

namespace {

// The characters that code page 932 does not hold, one error per line.
void add_unmapped(const LanguageServer& server, const OpenDocument& document, std::size_t line, Json& diagnostics)
{
    const Unmapped& unmapped = document.unmapped[line];
    if (unmapped.offset < 0)
        return;
    const std::string& text = document.text[line];
    std::size_t from = static_cast<std::size_t>(unmapped.offset);
    std::size_t to = from + utf8_length_at(text, from);
    char message[256];
    if (unmapped.point != 0)
        std::snprintf(message, sizeof message, NOT_IN_CODE_PAGE, static_cast<unsigned>(unmapped.point),
                      text.substr(from, to - from).c_str());
    else
        std::snprintf(message, sizeof message, "%s", NOT_UTF8);
    diagnostics.push_back(Json{{"range", range_json(server, document, static_cast<long>(line), from, to)},
                               {"severity", SEVERITY_ERROR},
                               {"source", "zelko-language-server"},
                               {"message", message}});
}

void publish(std::string& out, const LanguageServer& server, const std::string& uri, const OpenDocument& document)
{
    Json diagnostics = Json::array();
    // Lines before next_line have had their unmapped character told; with
    // none in the document, none is looked for.
    std::size_t next_line = document.unmapped_lines == 0 ? document.sjis.size() : 0;
    for (const LineFinding& finding : diagnosis_findings(document.diagnosis)) {
        std::size_t upto = finding.line < 0 ? document.sjis.size() : static_cast<std::size_t>(finding.line);
        for (; next_line < upto && next_line < document.sjis.size(); ++next_line)
            add_unmapped(server, document, next_line, diagnostics);
        diagnostics.push_back(diagnostic_json(server, document, finding));
    }
    for (; next_line < document.sjis.size(); ++next_line)
        add_unmapped(server, document, next_line, diagnostics);
    send(out, Json{{"jsonrpc", "2.0"},
                   {"method", "textDocument/publishDiagnostics"},
                   {"params", {{"uri", uri}, {"version", document.version}, {"diagnostics", diagnostics}}}});
}

// The kind of a document by its language, else by its name.
DocumentKind kind_of(const std::string& language, const std::string& uri)
{
    if (language == "zelko-dictionary")
        return DocumentKind::Dictionary;
    if (language == "zelko-definition")
        return DocumentKind::Definition;
    std::size_t slash = uri.find_last_of('/');
    std::string name = slash == std::string::npos ? uri : uri.substr(slash + 1);
    return document_kind_of_name(name.c_str());
}

}  // namespace

void did_open(LanguageServer& server, const Json* params, std::string& out)
{
    const Json* item = member(params, "textDocument");
    std::string uri, text, language;
    long version = 0;
    if (!string_of(member(item, "uri"), uri) || !string_of(member(item, "text"), text))
        return;
    string_of(member(item, "languageId"), language);
    number_of(member(item, "version"), version);
    server.documents.erase(uri);
    OpenDocument& document =
        server.documents.emplace(uri, open_document(kind_of(language, uri), text, version)).first->second;
    publish(out, server, uri, document);
}

void did_change(LanguageServer& server, const Json* params, std::string& out)
{
    std::string uri;
    OpenDocument* document = document_of(server, params, uri);
    const Json* changes = member(params, "contentChanges");
    if (document == nullptr || changes == nullptr || !changes->is_array())
        return;
    number_of(member(member(params, "textDocument"), "version"), document->version);
    for (const Json& change : *changes) {
        std::string text;
        if (!string_of(member(&change, "text"), text))
            continue;
        const Json* range = member(&change, "range");
        TextPosition start, end;
        if (range == nullptr)
            replace_document(*document, text);
        else if (position_of(member(range, "start"), start) && position_of(member(range, "end"), end))
            change_document(*document, start, end, text, server.units);
    }
    publish(out, server, uri, *document);
}

void did_close(LanguageServer& server, const Json* params, std::string& out)
{
    std::string uri;
    if (document_of(server, params, uri) == nullptr)
        return;
    server.documents.erase(uri);
    send(out, Json{{"jsonrpc", "2.0"},
                   {"method", "textDocument/publishDiagnostics"},
                   {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
}

