/*
 * Turns an error from opening the logger's port into text that gives the reason and, for three of
 * the causes, a remedy. PortOpenMessage makes text of several lines for a window: it translates an
 * opening and a remedy, and Fill puts in the port, the reason and the connect action's name after
 * the translation. PortOpenLine makes one untranslated line. Both read just the error and their
 * arguments and keep no state between calls.
 */
#include "link/PortOpenMessage.h"

// The texts are source texts of the window's translations (context
// "PortOpenMessage"); lupdate finds them by this marker. Plain C++ here: the
// marker only names the text.
#ifndef QT_TRANSLATE_NOOP
#define QT_TRANSLATE_NOOP(scope, text) text
#endif

namespace zorv {
namespace {

constexpr const char* kContext = "PortOpenMessage";

// `text` with "%1" and "%2" replaced by `first` and `second` (in one pass:
// a value's own "%2" stays).
std::string Fill(const std::string& text, const std::string& first, const std::string& second = {}) {
    std::string out;
    // With first "A%2" and second "B", "%1: %2" becomes "A%2: B", since only `text` is scanned. A
    // "%" at the end or before any other character is copied as it stands.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
            out += text[i + 1] == '1' ? first : second;
            // This step and the loop's own together pass both characters of the mark.
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

}  // namespace

std::string PortOpenMessage(const PortOpenError& error, const std::string& connectAction, const Translate& translate) {
    // An empty std::function would throw when called, so it is tested first and the source text
    // used instead.
    const auto shown = [&translate](const char* context, const char* text) {
        return translate ? translate(context, text) : std::string(text);
    };
    const std::string& reason = error.Reason();
    // A reason ending in a full stop gets just the blank line, so "Denied." does not become
    // "Denied..". back() needs a string that is not empty, hence the first test.
    const bool stop = !reason.empty() && reason.back() == '.';
    // Filled after the translation, because the lookup needs the text with its marks, and a
    // translation may then put %2 before %1.
    const std::string opening =
        Fill(shown(kContext, QT_TRANSLATE_NOOP("PortOpenMessage", "Cannot open port %1: %2")), error.Port(), reason);
    const std::string head = opening + (stop ? "\n\n" : ".\n\n");
    const std::string& button = connectAction;
    switch (error.GetCause()) {
        case PortOpenError::Cause::NoAccess:
            return head +
                   Fill(shown(kContext,
                              QT_TRANSLATE_NOOP("PortOpenMessage",
                                                "This user may not open the port. Install the zorv-updater package, "
                                                "whose udev rule lets the logged-in user open the logger's port, "
                                                "unplug the logger, plug it in again and press \"%1\". Or add the "
                                                "user to the \"dialout\" group (sudo adduser $USER dialout), log out "
                                                "and in again, and start the program again.")),
                        button);
        case PortOpenError::Cause::InUse:
            return head + Fill(shown(kContext, QT_TRANSLATE_NOOP("PortOpenMessage",
                                                                 "Another program is using the port. Close it, or "
                                                                 "unplug the logger and plug it in again, then press "
                                                                 "\"%1\".")),
                               button);
        case PortOpenError::Cause::Missing:
            return head +
                   Fill(shown(kContext, QT_TRANSLATE_NOOP("PortOpenMessage",
                                                          "The port has gone. Check the logger's USB cable, plug "
                                                          "it in again and press \"%1\".")),
                        button);
        // There is no remedy for this cause, so the opening goes out alone, without the stop and
        // blank line of `head`.
        case PortOpenError::Cause::Other:
            break;
    }
    return opening;  // the platform's text as the error gives it
}

std::string PortOpenLine(const PortOpenError& error) {
    // A copy, trimmed because the reason lands inside brackets in three of the four texts:
    // "Denied. " gives "(Denied)".
    std::string reason = error.Reason();
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
    switch (error.GetCause()) {
        case PortOpenError::Cause::NoAccess:
            return "cannot open the port (" + reason +
                   "): this user may not open it; add the user to the dialout group (sudo adduser $USER dialout, "
                   "then log out and in again), or install the zorv-updater package, whose udev rule lets the "
                   "logged-in user open the logger's port, and plug the logger in again";
        case PortOpenError::Cause::InUse:
            return "cannot open the port (" + reason +
                   "): another program is using it; close that program and try again";
        case PortOpenError::Cause::Missing:
            return "the port has gone (" + reason +
                   "): the logger was unplugged; check its USB cable and plug it in again";
        case PortOpenError::Cause::Other:
            break;
    }
    return "cannot open the port: " + reason;
}

}  // namespace zorv
