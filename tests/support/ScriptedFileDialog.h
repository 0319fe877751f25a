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
        int filterIndex = 1;
        QStringList filterFileNames;
    };
    bool Execute() override {
        shown.push_back({Options, Filter, DefaultExt, FileName, FilterIndex, FilterFileNames});
        if (answers.isEmpty()) return false;
        FileName = answers.takeFirst();
        if (!typeAnswers.empty()) FilterIndex = typeAnswers.takeFirst();
        return true;
    }
    QStringList answers;
    QList<int> typeAnswers;  // the file type the user picks with each answer (none: as offered)
    std::vector<Shown> shown;
};

}  // namespace zorv::test
