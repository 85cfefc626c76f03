// The language server's state and its handling of the client's bytes: the
// base protocol's frames, JSON-RPC, and the methods it offers. Writes
// nothing itself: what is to be sent comes back as bytes.
#pragma once

#include <cstddef>
#include <map>
#include <string>

#include "line_text.h"
#include "long_text.h"
#include "message_frame.h"
#include "open_document.h"

struct LanguageServer {
    FrameReader reader;
    bool initialized = false;
    bool shut_down = false;   // shutdown answered: only exit is taken now
    bool exited = false;      // exit received: the run ends with exit_status
    int exit_status = 0;
    PositionUnits units = PositionUnits::Utf16;
    std::map<std::string, OpenDocument> documents;  // by URI
    SlimMessage message;  // the long texts of the message being handled
};

// Takes count bytes from the client; appends to out the bytes to send back.
void serve_bytes(LanguageServer& server, const char* bytes, std::size_t count, std::string& out);
