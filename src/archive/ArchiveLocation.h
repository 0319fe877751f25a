#pragma once
// Where an archive lives: a SQLite file, or a PostgreSQL database named by a
// URL in libpq's form,
//   postgresql://[user[:password]@][host][:port]/database[?key=value&...]
// ("postgres://" too). The host may be a Unix socket's folder, written
// percent-encoded (%2Frun%2Fpostgresql) or as the parameter host=/run/...;
// the parameters host, port, user, password and dbname take the place of the
// URL's parts, every other one (sslmode, connect_timeout, ...) goes to libpq
// as it is. Anything else is a file path.
//
// Which archive a program uses: the environment's ZORV_ARCHIVE, else the
// setting "archive/location" (organisation and application "zorv-updater":
// ~/.config/zorv-updater/zorv-updater.conf, or for every user of the PC
// /etc/xdg/zorv-updater/zorv-updater.conf; the registry on Windows), else
// this PC's archive file. A PostgreSQL location makes a shared setup: the
// lab's server, and this PC's archive file as the copy that waits for it.
#include <QString>
#include <QStringList>
#include <optional>

#include "archive/ArchiveTypes.h"

namespace zorv {

struct ArchiveLocation {
    enum class Kind { SQLite, PostgreSQL };
    Kind kind = Kind::SQLite;
    QString path;  // SQLite: the file, absolute
    // PostgreSQL:
    QString host;   // a name, an address, or a socket folder (starts with '/')
    int port = -1;  // -1: libpq's default
    QString user;
    QString password;
    QString database;
    QStringList options;  // "key=value" for libpq

    // The location for a message: the URL without its password, or the path.
    QString Shown() const;
};

struct LocationParse {
    std::optional<ArchiveLocation> location;
    ArchiveProblem problem;  // BadLocation, with what is wrong as detail
};

LocationParse ParseArchiveLocation(const QString& text);

inline constexpr char kArchiveEnvironmentVariable[] = "ZORV_ARCHIVE";
inline constexpr char kArchiveSettingKey[] = "archive/location";

struct ArchiveConfig {
    enum class Source { Environment, Setting, Default };
    Source source = Source::Default;
    QString localPath;                      // this PC's archive file
    std::optional<ArchiveLocation> server;  // the lab's server, when one is named
    // The named location could not be read (BadLocation): the program keeps
    // recordings in `localPath` and tells the user, as when a server is away.
    ArchiveProblem problem;
};

// `environment` and `setting` are the two texts as found (empty: not set);
// `defaultPath` is this PC's archive file.
ArchiveConfig ResolveArchiveConfig(const QString& environment, const QString& setting, const QString& defaultPath);
// From the process's environment, the settings and DefaultArchivePath().
ArchiveConfig ArchiveConfigFromSystem();
// This PC's archive file: "zorv-updater/recordings.sqlite" in the user's
// data folder (~/.local/share on Linux, AppData/Local on Windows). It does
// not follow the program's own name, so the window and the tool share it.
QString DefaultArchivePath();

}  // namespace zorv
