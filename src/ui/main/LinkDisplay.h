#pragma once
// The main window shows its link session: the connect button's caption and
// the plug pictures, the caption of the search, the port in use, the search
// lists and diagnostics, the reply progress marker and what a reply left
// unfinished. The port entry and the generic-adapter box are the session's
// input.
class QWidget;
namespace Ui {
class TForm1;
}

namespace zorv {

class LinkSession;

void ShowLinkSession(LinkSession& session, Ui::TForm1& ui, QWidget& window);

}  // namespace zorv
