#pragma once
// The open and save dialogs as the listing's file commands use them: one
// object per dialog that keeps its settings (options, filter, default
// extension, file name) from one use to the next, as the window's dialog
// components do. Filters are written "description|patterns|...". Every
// dialog opens in the folder used last in this run.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace zorv {

class FileDialog {
public:
    enum Option : unsigned {
        OverwritePrompt = 1u << 0,  // ask before replacing an existing file
        FileMustExist = 1u << 1,    // only an existing file can be chosen
    };

    virtual ~FileDialog() = default;
    // Shows the dialog; true when the user confirmed, with FileName the path.
    virtual bool Execute() = 0;

    unsigned Options = 0;
    QString Filter;
    // The file type chosen (from 1, in the filter's order): the one offered
    // first, and after Execute the one the user confirmed.
    int FilterIndex = 1;
    // The name the dialog offers when the user picks type i + 1 (empty: the
    // name box is left as it stands).
    QStringList FilterFileNames;
    QString DefaultExt;
    QString FileName;

    // The folder of the file confirmed last in this run, by any of the
    // dialogs; the next one opens there (empty: none yet).
    static inline QString lastFolder;
};

// "CSV files (*.csv)|*.CSV" -> "CSV files (*.CSV)", as Qt's dialogs take it.
QString QtNameFilters(const QString& filter);

class QtFileDialog : public FileDialog {
public:
    enum class Kind { Open, Save };
    QtFileDialog(Kind kind, QWidget* parent) : kind_(kind), parent_(parent) {}
    bool Execute() override;

private:
    Kind kind_;
    QPointer<QWidget> parent_;
};

}  // namespace zorv
