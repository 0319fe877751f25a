/*
 * Works out where recordings are archived: a local SQLite file or a PostgreSQL server.
 * ArchiveConfigFromSystem collects the environment variable, the stored setting and the default
 * path; ResolveArchiveConfig picks one text and has ParseArchiveLocation split it into a location.
 * Text that cannot be used comes back as a problem with its reason, not as an exception, and no
 * database is opened here.
 */
#include "archive/ArchiveLocation.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>

namespace zorv {
namespace {

LocationParse Bad(const QString& why) { return {std::nullopt, {ArchiveFault::BadLocation, why}}; }

// Runs on parts already split off, so an encoded delimiter stays data: "p%40w" becomes the
// password "p@w" without its "@" ending the user part. A "+" stays a plus.
QString Decoded(const QString& part) { return QUrl::fromPercentEncoding(part.toUtf8()); }

// libpq takes "key=value" pairs separated by blanks; a value with a blank,
// a quote or a backslash would need quoting, which Qt does not do.
bool PlainOptionValue(const QString& value) {
    // The semicolon is refused as well, because Qt separates connection options with it. An empty
    // value passes.
    for (const QChar c : value) {
        if (c.isSpace() || c == u'\'' || c == u'\\' || c == u';' || c == u'"') return false;
    }
    return true;
}

bool OptionKey(const QString& key) {
    if (key.isEmpty()) return false;
    for (const QChar c : key) {
        // isLower() also accepts letters such as "é", hence the ASCII limit. "connect_timeout"
        // passes; a key with a digit or capital does not.
        if (!(c.isLower() && c.unicode() < 128) && c != u'_') return false;
    }
    return true;
}

LocationParse ParsePostgres(const QString& text, qsizetype schemeEnd) {
    ArchiveLocation loc;
    loc.kind = ArchiveLocation::Kind::PostgreSQL;
    QString rest = text.mid(schemeEnd);
    QString query;
    // The query goes first so that a slash inside it, as in "?host=/run/pg", is not taken for the
    // start of the database name.
    if (const qsizetype q = rest.indexOf(u'?'); q >= 0) {
        query = rest.mid(q + 1);
        rest.truncate(q);
    }
    QString authority = rest;
    if (const qsizetype slash = rest.indexOf(u'/'); slash >= 0) {
        authority = rest.left(slash);
        loc.database = Decoded(rest.mid(slash + 1));
    }
    // The last "@" ends the user part and the first ":" in it ends the user name, so a password
    // may hold either character unencoded: "u:a@b:c@db" gives the password "a@b:c".
    if (const qsizetype at = authority.lastIndexOf(u'@'); at >= 0) {
        const QString userInfo = authority.left(at);
        authority = authority.mid(at + 1);
        const qsizetype colon = userInfo.indexOf(u':');
        loc.user = Decoded(colon >= 0 ? userInfo.left(colon) : userInfo);
        if (colon >= 0) loc.password = Decoded(userInfo.mid(colon + 1));
    }
    if (authority.contains(u',')) return Bad(QStringLiteral("more than one host"));
    QString portText;
    if (authority.startsWith(u'[')) {  // [IPv6]:port
        const qsizetype close = authority.indexOf(u']');
        if (close < 0) return Bad(QStringLiteral("an unclosed '[' in the host"));
        // The host is kept without its brackets: in "[::1]:5433" the "]" is at index 4, so three
        // characters, "::1", are taken. Shown() puts the brackets back.
        loc.host = authority.mid(1, close - 1);
        const QString after = authority.mid(close + 1);
        if (!after.isEmpty()) {
            if (!after.startsWith(u':')) return Bad(QStringLiteral("text after the host's ']'"));
            portText = after.mid(1);
        }
    } else {
        const qsizetype colon = authority.lastIndexOf(u':');
        loc.host = Decoded(colon >= 0 ? authority.left(colon) : authority);
        if (colon >= 0) portText = authority.mid(colon + 1);
    }
    // Shared by the port after the host and the "port" parameter. A refused text leaves loc.port
    // as it was.
    const auto setPort = [&loc](const QString& t) {
        bool ok = false;
        const int port = t.toInt(&ok);
        if (!ok || port < 1 || port > 65535) return false;
        loc.port = port;
        return true;
    };
    // A bare colon, as in "db:/rec", counts as no port given, whereas an empty "port=" parameter
    // is refused.
    if (!portText.isEmpty() && !setPort(portText)) return Bad(QStringLiteral("the port \"%1\"").arg(portText));
    if (!query.isEmpty()) {
        // Parameters are applied after the address and so replace what it said; of a repeated
        // "host" or "port" the last one counts. Other keys are appended to the options in order.
        for (const QString& pair : query.split(u'&', Qt::SkipEmptyParts)) {
            const qsizetype eq = pair.indexOf(u'=');
            // Also catches a pair that begins with "=". "key=" gets through with an empty value.
            if (eq <= 0) return Bad(QStringLiteral("the parameter \"%1\" has no value").arg(pair));
            const QString key = Decoded(pair.left(eq));
            const QString value = Decoded(pair.mid(eq + 1));
            if (key == u"host") {
                loc.host = value;
            } else if (key == u"port") {
                if (!setPort(value)) return Bad(QStringLiteral("the port \"%1\"").arg(value));
            } else if (key == u"user") {
                loc.user = value;
            } else if (key == u"password") {
                loc.password = value;
            } else if (key == u"dbname") {
                loc.database = value;
            } else if (!OptionKey(key) || !PlainOptionValue(value)) {
                return Bad(QStringLiteral("the parameter \"%1\"").arg(pair));
            } else {
                loc.options << key + u'=' + value;
            }
        }
    }
    // Checked after the parameters, since "dbname" may supply the database. The second comma check
    // catches hosts from a "host" parameter or an encoded "%2C", which the first one could not
    // see.
    if (loc.database.isEmpty()) return Bad(QStringLiteral("no database named"));
    if (loc.host.contains(u',')) return Bad(QStringLiteral("more than one host"));
    return {loc, {}};
}

}  // namespace

// Leaves out the password and the options. The parts are not percent-encoded again, so the text is
// for display and need not parse back to the same location.
QString ArchiveLocation::Shown() const {
    if (kind == Kind::SQLite) return path;
    QString shown = QStringLiteral("postgresql://");
    if (!user.isEmpty()) shown += user + u'@';
    const bool socket = host.startsWith(u'/');
    if (!socket) shown += host.contains(u':') ? u'[' + host + u']' : host;
    if (port > 0) shown += u':' + QString::number(port);
    shown += u'/' + database;
    if (socket) shown += QStringLiteral("?host=") + host;
    return shown;
}

LocationParse ParseArchiveLocation(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty()) return Bad(QStringLiteral("the location is empty"));
    // Both PostgreSQL schemes must be tried before the "://" test below, which would refuse them.
    for (const QLatin1StringView scheme : {QLatin1StringView("postgresql://"), QLatin1StringView("postgres://")}) {
        if (trimmed.startsWith(scheme, Qt::CaseInsensitive)) return ParsePostgres(trimmed, scheme.size());
    }
    // A URL of another kind ("mysql://..."), not a path; a Windows path
    // ("C:\...", "C:/...") has no "://".
    if (const qsizetype sep = trimmed.indexOf(QLatin1StringView("://")); sep > 0) {
        return Bad(QStringLiteral("\"%1\" is no database this program writes to").arg(trimmed.left(sep)));
    }
    ArchiveLocation loc;
    loc.kind = ArchiveLocation::Kind::SQLite;
    // A relative path is resolved against the working directory of this moment, so a later change
    // of directory does not move the archive. The file need not exist.
    loc.path = QDir::cleanPath(QFileInfo(trimmed).absoluteFilePath());
    return {loc, {}};
}

// The environment wins over the setting, and blank text counts as not given. A faulty environment
// value does not fall back to the setting: the problem is reported and localPath stays at the
// default.
ArchiveConfig ResolveArchiveConfig(const QString& environment, const QString& setting, const QString& defaultPath) {
    ArchiveConfig config;
    config.localPath = defaultPath;
    QString named;
    if (!environment.trimmed().isEmpty()) {
        config.source = ArchiveConfig::Source::Environment;
        named = environment;
    } else if (!setting.trimmed().isEmpty()) {
        config.source = ArchiveConfig::Source::Setting;
        named = setting;
    } else {
        return config;
    }
    const LocationParse parsed = ParseArchiveLocation(named);
    if (!parsed.location) {
        config.problem = parsed.problem;
    } else if (parsed.location->kind == ArchiveLocation::Kind::SQLite) {
        config.localPath = parsed.location->path;
    } else {
        // localPath keeps the default file beside the server.
        config.server = parsed.location;
    }
    return config;
}

QString DefaultArchivePath() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return QDir(data).filePath(QStringLiteral("zorv-updater/recordings.sqlite"));
}

ArchiveConfig ArchiveConfigFromSystem() {
    // An unset variable and a missing setting both arrive as empty strings, which
    // ResolveArchiveConfig passes over.
    const QSettings settings(QStringLiteral("zorv-updater"), QStringLiteral("zorv-updater"));
    return ResolveArchiveConfig(qEnvironmentVariable(kArchiveEnvironmentVariable),
                                settings.value(QLatin1StringView(kArchiveSettingKey)).toString(), DefaultArchivePath());
}

}  // namespace zorv
