/*
 * Keeps the open documents in step with the client's notifications and publishes their diagnostics
 * after each. Opening stores a new document, a change edits the stored one, and both end in
 * publish, which merges two sources into one message: characters that code page 932 lacks, found
 * in the kept lines, and the findings of the diagnosis. Closing drops the document and publishes
 * an empty list. All output is appended to out as framed messages.
 */
#include "document_diagnostics.h"

#include <cstdio>

#include "diagnostic_text.h"
#include "server_messages.h"
#include "translation.h"

namespace {

constexpr int SEVERITY_ERROR = 1;
constexpr int SEVERITY_WARNING = 2;
constexpr int SEVERITY_INFORMATION = 3;  // zelkocheck's notes

int severity_of(FindingLevel level)
{
    return level == FindingLevel::Error ? SEVERITY_ERROR : level == FindingLevel::Warning ? SEVERITY_WARNING
                                                                                         : SEVERITY_INFORMATION;
}

}  // namespace

// Carries the same range, severity, source and message that publish writes for the finding, but as
// a Json value.
Json diagnostic_json(const LanguageServer& server, const OpenDocument& document, const LineFinding& finding)
{
    return Json{{"range", span_json(finding_span(document, finding, server.units))},
                {"severity", severity_of(finding.level)},
                {"source", "zelkocheck"},
                {"message", finding.message}};
}

namespace {

// The character of the line that code page 932 does not hold, as an error.
void add_unmapped(const LanguageServer& server, const KeptLine& kept, std::string& out)
{
    const std::string& text = kept.utf8;
    // The offset must not be negative here; the caller passes only kept lines that have an
    // unmapped character.
    std::size_t from = static_cast<std::size_t>(kept.unmapped.offset);
    std::size_t to = from + utf8_length_at(text, from);
    char message[256];
    // A point of 0 means there is no character to name, so the message says only that the text is
    // not UTF-8. Otherwise it shows the code point and the character itself.
    if (kept.unmapped.point != 0)
        std::snprintf(message, sizeof message, _(NOT_IN_CODE_PAGE), static_cast<unsigned>(kept.unmapped.point),
                      text.substr(from, to - from).c_str());
    else
        std::snprintf(message, sizeof message, "%s", _(NOT_UTF8));
    // The text ends in '[' only before the first diagnostic, since each one written ends in '}'.
    // The same test in publish lets both sources share one list without a count.
    if (out.back() != '[')
        out += ',';
    append_diagnostic(out, text_span(text, kept.line, from, to, server.units), SEVERITY_ERROR, "zelko-language-server",
                      message);
}

void publish(std::string& out, const LanguageServer& server, const std::string& uri, const OpenDocument& document)
{
    std::string body = R"({"jsonrpc":"2.0","method":"textDocument/publishDiagnostics","params":{"diagnostics":[)";
    // The lines' unmapped characters told in the order of the lines, each
    // before the findings of its line's successors.
    auto next = document.kept.begin();
    auto tell_unmapped_before = [&](std::size_t line) {
        for (; next != document.kept.end() && next->line < line; ++next) {
            if (next->unmapped.offset >= 0)
                add_unmapped(server, *next, body);
        }
    };
    for (const LineFinding& finding : diagnosis_findings(document.diagnosis)) {
        // A finding for the whole file has line -1, which as an unsigned number would be wrong by
        // accident of its size; the line count stands in for it, so the characters still untold
        // come before it.
        tell_unmapped_before(finding.line < 0 ? document.sjis.size() : static_cast<std::size_t>(finding.line));
        if (body.back() != '[')
            body += ',';
        append_diagnostic(body, finding_span(document, finding, server.units), severity_of(finding.level), "zelkocheck",
                          finding.message);
    }
    // Tells the characters after the last finding, or all of them when the diagnosis found
    // nothing.
    tell_unmapped_before(document.sjis.size());
    body += R"(],"uri":)";
    append_json_string(body, uri);
    body += R"(,"version":)" + std::to_string(document.version) + "}}";
    out += framed(body);
}

// The kind of a document by its language, else by its name.
DocumentKind kind_of(const std::string& language, const std::string& uri)
{
    if (language == "zelko-dictionary")
        return DocumentKind::Dictionary;
    if (language == "zelko-definition")
        return DocumentKind::Definition;
    // Without a slash the whole uri serves as the name.
    std::size_t slash = uri.find_last_of('/');
    std::string name = slash == std::string::npos ? uri : uri.substr(slash + 1);
    return document_kind_of_name(name.c_str());
}

}  // namespace

void did_open(LanguageServer& server, const Json* params, std::string& out)
{
    const Json* item = member(params, "textDocument");
    std::string uri, language;
    std::string_view text;
    long version = 0;
    // Without a uri and a text nothing is stored or published. The language and version may be
    // absent: an empty language leaves the kind to the name.
    if (!string_of(member(item, "uri"), uri) || !text_of(server, member(item, "text"), "/params/textDocument/text", text))
        return;
    string_of(member(item, "languageId"), language);
    number_of(member(item, "version"), version);
    // emplace keeps an entry that exists, so without this a second open of the same uri would go
    // on with the old text.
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
    // Changes apply in the order given, as each range refers to the text that the changes before
    // it left. One without a range replaces the whole text.
    for (std::size_t i = 0; i < changes->size(); ++i) {
        const Json& change = (*changes)[i];
        std::string_view text;
        if (!text_of(server, member(&change, "text"), "/params/contentChanges/" + std::to_string(i) + "/text", text))
            continue;
        const Json* range = member(&change, "range");
        TextPosition start, end;
        if (range == nullptr)
            replace_document(*document, text);
        else if (position_of(member(range, "start"), start) && position_of(member(range, "end"), end))
            change_document(*document, start, end, text, server.units);
    }
    // Published once after the last change, so the client gets no findings for the states between.
    publish(out, server, uri, *document);
}

void did_close(LanguageServer& server, const Json* params, std::string& out)
{
    std::string uri;
    if (document_of(server, params, uri) == nullptr)
        return;
    // The document is gone after this, so the message below uses only uri, a string of this
    // function.
    server.documents.erase(uri);
    // A publish replaces what the client held for the uri, so the empty array clears its findings.
    send(out, Json{{"jsonrpc", "2.0"},
                   {"method", "textDocument/publishDiagnostics"},
                   {"params", {{"uri", uri}, {"diagnostics", Json::array()}}}});
}

