/*
 * Runs Qt's file dialog from settings that outlive it. Execute builds a new QFileDialog each time,
 * copies the object's fields into it and writes the path, folder and filter index back only after
 * the user confirms, so cancelling leaves them unchanged.
 */
#include "ui/widgets/FileDialog.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace zorv {

QString QtNameFilters(const QString& filter) {
    if (filter.isEmpty()) return {};
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts are taken in pairs and an unpaired last one is dropped. "Text (*.txt)|*.txt;*.log"
    // loses the bracketed end of its description and gives "Text (*.txt *.log)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        description.remove(QRegularExpression(QStringLiteral("\\s*\\([^()]*\\)\\s*$")));
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(description, patterns.trimmed());
    }
    return filters.join(QStringLiteral(";;"));
}

bool QtFileDialog::Execute() {
    QFileDialog dialog(parent_);
    dialog.setAcceptMode(kind_ == Kind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(kind_ == Kind::Open && (Options & FileMustExist) ? QFileDialog::ExistingFile
                                                                        : QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !(Options & OverwritePrompt));
    const QStringList filters = QtNameFilters(Filter).split(QStringLiteral(";;"), Qt::SkipEmptyParts);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // FilterIndex counts from 1, so 2 selects filters[1]; a value out of range leaves Qt's own
        // choice.
        if (FilterIndex >= 1 && FilterIndex <= filters.size()) dialog.selectNameFilter(filters[FilterIndex - 1]);
    }
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&](const QString& filter) {
        const qsizetype i = filters.indexOf(filter);
        if (i >= 0 && i < FilterFileNames.size() && !FilterFileNames[i].isEmpty())
            dialog.selectFile(FilterFileNames[i]);
    });
    dialog.setDefaultSuffix(DefaultExt);
    const QFileInfo info(FileName);
    // The folder used last wins over the one in FileName, which counts only if it is absolute.
    if (!lastFolder.isEmpty())
        dialog.setDirectory(lastFolder);
    else if (!FileName.isEmpty() && info.isAbsolute())
        dialog.setDirectory(info.absolutePath());
    if (!FileName.isEmpty()) dialog.selectFile(info.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    FileName = dialog.selectedFiles().constFirst();
    lastFolder = QFileInfo(FileName).absolutePath();
    // indexOf gives -1 for a filter not in the list, which becomes 0 here and then 1 below.
    FilterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
    if (FilterIndex < 1) FilterIndex = 1;
    return true;
}

}  // namespace zorv
