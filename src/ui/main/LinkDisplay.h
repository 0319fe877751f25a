#pragma once
// The main window shows its link session: the connect button's caption and
// the plug pictures, the caption of the search, the port in use, the search
// lists and diagnostics, the reply progress marker and what a reply left
// unfinished. The port entry and the generic-adapter box are the session's
// input. What goes into the controls beyond the compact window (the lists,
// the poll interval, the reply's leftover, the "S" key) waits, the latest of
// each, until they are made: the poll tick writes them from the start.
class QWidget;

namespace zorv {

class LinkSession;
class Form1Controls;

void ShowLinkSession(LinkSession& session, Form1Controls& controls, QWidget& window);

}  // namespace zorv
