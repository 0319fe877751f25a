#pragma once
// Every test program keeps recordings and settings in a folder of its own:
// a download in a test goes into an archive file there (ZORV_ARCHIVE, which
// the tool's runs inherit), the user's settings file is one there, and so
// are the data and config folders (XDG_DATA_HOME, XDG_CONFIG_HOME; elsewhere
// than on Unix Qt's test folders), where this PC's archive file beside a
// server goes. Nothing reaches the user's own archive or settings; the
// folder goes when the program ends.
#include <QByteArray>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace zorv::test {

class TestArchiveScope {
public:
    TestArchiveScope() {
#ifdef Q_OS_UNIX
        // This PC's archive file beside a server, for the test and the
        // tool's runs alike.
        qputenv("XDG_DATA_HOME", dir_.filePath(QStringLiteral("share")).toUtf8());
        qputenv("XDG_CONFIG_HOME", dir_.filePath(QStringLiteral("config")).toUtf8());
#else
        QStandardPaths::setTestModeEnabled(true);
#endif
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
