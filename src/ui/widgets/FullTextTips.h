#pragma once
// Where a translation shortens a caption to fit the design's fixed geometry
// ("Thr." for "閾値"), the control's tooltip gives the full text. A tip's
// source text is the design's caption, told apart by the disambiguation
// "full text"; a language that shows the design's caption (Japanese) gets
// no tip, so the design's windows stay as they are.
#include <QWidget>

namespace zorv {

// Adds the tips of the form `form` (its object name is the form's class,
// "TForm1" .. "TForm6", as the form's setup gives it).
void AddFullTextTips(QWidget& form);

}  // namespace zorv
