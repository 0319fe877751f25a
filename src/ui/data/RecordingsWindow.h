#pragma once
// "記録一覧": the recording archive as a table (download time, unit, model,
// first sample, length, samples, complete, note), filtered by unit, a date
// range of the first sample and the note's text, sorted by any column. A
// recording opens into the listing (and the graph) as if just downloaded;
// its note is edited, it is exported as the logger's CSV, the analysis
// file or its shock report (PDF), or deleted after a question.
#include <QString>
#include <functional>
#include <optional>

#include "archive/ArchiveTypes.h"

#include "ui/main/Form1Context.h"
#include "ui/widgets/DesignedWindow.h"
#include "ui_RecordingsWindow.h"

namespace zorv {

class FileDialog;
class RecordingArchive;

class RecordingsWindow : public DesignedWindow<Ui::RecordingsWindow, 13> {
public:
    struct Parts {
        Form1Context& ctx;                           // the listing, the state, the message boxes
        std::function<RecordingArchive&()> archive;  // opened at its first use
        FileDialog& saveDialog;                      // where an export goes
        std::function<void()> opened;                // a recording is in the listing now
    };
    explicit RecordingsWindow(Parts parts, QWidget* parent = nullptr);

    // The table anew from the archive, with the filter as it stands.
    void Refresh();
    void OpenSelected();
    void EditNote();
    void Export(bool analysis);
    void DeleteSelected();
    void UseSaveDialog(FileDialog& dialog) { save_ = &dialog; }

    // The table's row of an archived recording's ID (-1: not shown).
    int RowOf(qint64 id) const;
    qint64 IdAt(int row) const;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The selected row's entry: its ID and side; false when none is selected.
    bool Selected(qint64* id, int* side) const;
    // The selected entry read from the archive; nothing (and the problem
    // told) when none is selected or it cannot be read.
    std::optional<ArchivedRecording> FetchSelected();
    void ExportReport();
    void Tell(const QString& text);

    Parts parts_;
    FileDialog* save_;
    bool placed_ = false;
};

}  // namespace zorv
