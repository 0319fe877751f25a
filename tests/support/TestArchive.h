#pragma once
// Every test program keeps recordings and settings in a folder of its own:
// a download in a test goes into an archive file there (ZORV_ARCHIVE, which
// the tool's runs inherit, as they inherit XDG_DATA_HOME for this PC's
// archive file beside a server), the user's settings file is one there, and
// the user's data folders are Qt's test ones. Nothing reaches the user's own
// archive or settings; the folder goes when the program ends.
#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zorv::test {

class TestArchiveScope {
public:
    TestArchiveScope() {
        QStandardPaths::setTestModeEnabled(true);
        // The tool's runs: this PC's archive file when a server is named.
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("share")).toUtf8());
        if (qEnvironmentVariableIsEmpty("ZORV_ARCHIVE"))
            qputenv("ZORV_ARCHIVE", dir_.filePath(QStringLiteral("recordings.sqlite")).toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("config")));
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir_.filePath(QStringLiteral("config")));
    }
    const QTemporaryDir& Folder() const { return dir_; }

private:
    QTemporaryDir dir_;
};

}  // namespace zorv::test
