#pragma once
// What the user reads when the logger's port was found but will not open:
// the port, the system's reason, and what to do about it.
#include <functional>
#include <string>

#include "platform/PortOpenError.h"

namespace zorv {

// Gives a source text of the translations (context, UTF-8 text) in the
// user's language; empty: the source texts as they are.
using Translate = std::function<std::string(const char* context, const char* text)>;

// `connectAction` is how the front end's connect action reads, which the
// remedy tells the user to use again.
std::string PortOpenMessage(const PortOpenError& error, const std::string& connectAction,
                            const Translate& translate = {});

// The same for the command-line tool: one English line, without the port
// (the tool names it in front), with the remedy.
std::string PortOpenLine(const PortOpenError& error);

}  // namespace zorv
