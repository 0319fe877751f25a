#pragma once
// A file dialog that answers with the next scripted path (none left: the
// user cancels) and remembers the settings it was shown with.
#include <QStringList>
#include <vector>

#include "ui/widgets/FileDialog.h"

namespace zorv::test {

class ScriptedFileDialog : public FileDialog {
public:
    struct Shown {
        unsigned options;
        QString filter, defaultExt, fileName;
    };
    bool Execute() override {
        shown.push_back({Options, Filter, DefaultExt, FileName});
        if (answers.isEmpty()) return false;
        FileName = answers.takeFirst();
        return true;
    }
    QStringList answers;
    std::vector<Shown> shown;
};

}  // namespace zorv::test
