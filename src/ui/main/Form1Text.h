#pragma once
// The main window is one form, TForm1, drawn as two design files: the
// compact window's (TForm1.ui) and the rest (TForm1More.ui). Both speak in
// the window's translation context "TForm1"; this is how the second file's
// generated setup asks for its texts.
#include <QCoreApplication>
#include <QString>

namespace zorv {

inline QString Form1Text(const char* source, const char* disambiguation) {
    return QCoreApplication::translate("TForm1", source, disambiguation);
}

}  // namespace zorv
