// Where the archive lives: the location texts a user writes, and which of
// the environment, the setting and the default wins.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>

#include "archive/ArchiveLocation.h"

namespace zorv {
namespace {

// Checks how a location text is taken apart and which source of it is used. Two tables feed
// ParseArchiveLocation, one with texts that must give a PostgreSQL connection's parts and one with
// texts that must be refused; a third feeds ResolveArchiveConfig, whose inputs are plain strings,
// so it needs no real environment. The last two tests do use process-wide state, the environment
// variable, the settings paths and the application name, and they put the variable and the name
// back for the tests that run after them.
struct UrlCase {
    const char* text;
    const char* host;
    int port;
    const char* user;
    const char* password;
    const char* database;
    const char* options;  // joined with ';'
};

class PostgresUrl : public ::testing::TestWithParam<UrlCase> {};

TEST_P(PostgresUrl, GivesTheConnectionsParts) {
    const UrlCase& c = GetParam();
    const LocationParse parsed = ParseArchiveLocation(QString::fromUtf8(c.text));
    ASSERT_TRUE(parsed.location) << c.text << ": " << parsed.problem.detail.toStdString();
    const ArchiveLocation& at = *parsed.location;
    EXPECT_EQ(at.kind, ArchiveLocation::Kind::PostgreSQL);
    EXPECT_EQ(at.host, QString::fromUtf8(c.host));
    EXPECT_EQ(at.port, c.port);
    EXPECT_EQ(at.user, QString::fromUtf8(c.user));
    EXPECT_EQ(at.password, QString::fromUtf8(c.password));
    EXPECT_EQ(at.database, QString::fromUtf8(c.database));
    // Joining the list lets the table hold it as one string, and the comparison also fixes the
    // order in which the options were written.
    EXPECT_EQ(at.options.join(u';'), QString::fromUtf8(c.options));
    EXPECT_FALSE(at.Shown().contains(QStringLiteral("secret"))) << "the password stays out of messages";
}

// A port that is not given is -1, other missing parts are empty. Query parameters for host, port,
// user, password and dbname fill the same fields as the URL itself, so in the sslmode row
// port=7000 ends up in the port and only sslmode and connect_timeout stay as options. Escapes are
// decoded: s%40cret becomes s@cret, and %2Frun%2Fpostgresql becomes a folder as host.
INSTANTIATE_TEST_SUITE_P(
    Archive, PostgresUrl,
    ::testing::Values(UrlCase{"postgresql://lab@db.example:5433/zorv", "db.example", 5433, "lab", "", "zorv", ""},
                      UrlCase{"postgres://db/zorv", "db", -1, "", "", "zorv", ""},
                      UrlCase{"postgresql://lab:s%40cret@db/zorv", "db", -1, "lab", "s@cret", "zorv", ""},
                      UrlCase{"postgresql://zorv@/archive?host=/tmp/pg.x", "/tmp/pg.x", -1, "zorv", "", "archive", ""},
                      UrlCase{"postgresql://%2Frun%2Fpostgresql/zorv", "/run/postgresql", -1, "", "", "zorv", ""},
                      UrlCase{"postgresql://[::1]:6000/zorv", "::1", 6000, "", "", "zorv", ""},
                      UrlCase{"POSTGRESQL://h/d?sslmode=require&connect_timeout=3&port=7000&user=u&password=secret",
                              "h", 7000, "u", "secret", "d", "sslmode=require;connect_timeout=3"},
                      UrlCase{"postgresql://h?dbname=lab%20archive", "h", -1, "", "", "lab archive", ""}));

class BadLocation : public ::testing::TestWithParam<const char*> {};

TEST_P(BadLocation, IsRefusedWithAReason) {
    const LocationParse parsed = ParseArchiveLocation(QString::fromUtf8(GetParam()));
    EXPECT_FALSE(parsed.location) << GetParam();
    EXPECT_EQ(parsed.problem.fault, ArchiveFault::BadLocation);
    EXPECT_FALSE(parsed.problem.detail.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Archive, BadLocation,
                         ::testing::Values("", "   ", "postgresql://db", "postgresql://db:0/zorv",
                                           "postgresql://db:99999/zorv", "postgresql://db:x/zorv",
                                           "postgresql://a,b/zorv", "postgresql://[::1/zorv",
                                           "postgresql://db/zorv?options=-c%20x=1", "postgresql://db/zorv?sslmode",
                                           "postgresql://db/zorv?ssl'mode=x", "mysql://db/zorv"));

// The path is cleaned as text: lab/.. cancels out although the test makes no such folder. Blanks
// around the text are dropped.
TEST(ArchiveLocation, AnythingElseIsAnAbsoluteFilePath) {
    const LocationParse relative = ParseArchiveLocation(QStringLiteral("lab/../archive.sqlite"));
    ASSERT_TRUE(relative.location);
    EXPECT_EQ(relative.location->kind, ArchiveLocation::Kind::SQLite);
    EXPECT_EQ(relative.location->path, QDir::current().filePath(QStringLiteral("archive.sqlite")));
    const LocationParse absolute = ParseArchiveLocation(QStringLiteral(" /srv/lab/archive.sqlite "));
    ASSERT_TRUE(absolute.location);
    EXPECT_EQ(absolute.location->path, QStringLiteral("/srv/lab/archive.sqlite"));
}

struct ConfigCase {
    const char* environment;
    const char* setting;
    ArchiveConfig::Source source;
    const char* localPath;   // expected
    const char* serverHost;  // expected, "" for none
    ArchiveFault fault;
};

class ArchiveConfigChoice : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ArchiveConfigChoice, EnvironmentThenSettingThenDefault) {
    const ConfigCase& c = GetParam();
    const ArchiveConfig config =
        ResolveArchiveConfig(QString::fromUtf8(c.environment), QString::fromUtf8(c.setting),
                             QStringLiteral("/home/u/.local/share/zorv-updater/recordings.sqlite"));
    EXPECT_EQ(config.source, c.source);
    EXPECT_EQ(config.localPath, QString::fromUtf8(c.localPath));
    // Without a server the comparison is between a null QString and an empty one, which Qt treats
    // as equal.
    EXPECT_EQ(config.server ? config.server->host : QString(), QString::fromUtf8(c.serverHost));
    EXPECT_EQ(config.problem.fault, c.fault);
}

constexpr const char* kDefault = "/home/u/.local/share/zorv-updater/recordings.sqlite";
// The local path stays the default file whenever a server is chosen. An environment text of blanks
// counts as not set, so the setting gets its turn. A faulty one, here a URL without a database,
// keeps Environment as the source and reports BadLocation, with the default file and no server.
INSTANTIATE_TEST_SUITE_P(
    Archive, ArchiveConfigChoice,
    ::testing::Values(
        ConfigCase{"", "", ArchiveConfig::Source::Default, kDefault, "", ArchiveFault::None},
        ConfigCase{"/data/a.sqlite", "postgresql://s/db", ArchiveConfig::Source::Environment, "/data/a.sqlite", "",
                   ArchiveFault::None},
        ConfigCase{"postgresql://e/db", "/data/a.sqlite", ArchiveConfig::Source::Environment, kDefault, "e",
                   ArchiveFault::None},
        ConfigCase{"  ", "postgresql://s/db", ArchiveConfig::Source::Setting, kDefault, "s", ArchiveFault::None},
        ConfigCase{"postgresql://e", "", ArchiveConfig::Source::Environment, kDefault, "", ArchiveFault::BadLocation}));

// The real sources: the environment over the user's settings file.
TEST(ArchiveLocation, FromTheEnvironmentAndTheSettings) {
    QTemporaryDir config;
    // Both scopes go to the temporary folder, since QSettings falls back from the user's to the
    // system's file. This has to happen before a QSettings object is made: existing ones keep
    // their old path.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, config.path());
    QSettings::setPath(QSettings::NativeFormat, QSettings::SystemScope, config.path() + QStringLiteral("/system"));
    const QByteArray environment = qgetenv(kArchiveEnvironmentVariable);
    // Left set, the variable would win over the setting that the first half is about.
    qunsetenv(kArchiveEnvironmentVariable);
    {
        // The destructor writes the value to the file, so the block has to end before the
        // configuration is read.
        QSettings settings(QStringLiteral("zorv-updater"), QStringLiteral("zorv-updater"));
        settings.setValue(QLatin1StringView(kArchiveSettingKey),
                          QStringLiteral("postgresql://lab-server/zorv_archive"));
    }
    ArchiveConfig fromSetting = ArchiveConfigFromSystem();
    EXPECT_EQ(fromSetting.source, ArchiveConfig::Source::Setting);
    ASSERT_TRUE(fromSetting.server);
    EXPECT_EQ(fromSetting.server->host, QStringLiteral("lab-server"));
    EXPECT_EQ(fromSetting.localPath, DefaultArchivePath());

    // The setting still names lab-server, so the missing server below shows that the two sources
    // are not mixed.
    qputenv(kArchiveEnvironmentVariable, QByteArray("/data/archive.sqlite"));
    ArchiveConfig fromEnvironment = ArchiveConfigFromSystem();
    EXPECT_EQ(fromEnvironment.source, ArchiveConfig::Source::Environment);
    EXPECT_FALSE(fromEnvironment.server);
    EXPECT_EQ(fromEnvironment.localPath, QStringLiteral("/data/archive.sqlite"));
    // qgetenv gives a null array for a variable that was not set, which differs from one set to
    // nothing; each is put back as it was.
    if (environment.isNull()) {
        qunsetenv(kArchiveEnvironmentVariable);
    } else {
        qputenv(kArchiveEnvironmentVariable, environment);
    }
}

// A path built from the application's name, as Qt's AppDataLocation is, would differ between the
// two names set here.
TEST(ArchiveLocation, DefaultFileIsSharedByEveryFrontEnd) {
    const QString before = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("zorv"));
    const QString tool = DefaultArchivePath();
    QCoreApplication::setApplicationName(QStringLiteral("ZORV_UPDATER"));
    const QString window = DefaultArchivePath();
    QCoreApplication::setApplicationName(before);
    EXPECT_EQ(tool, window);
    EXPECT_TRUE(tool.endsWith(QStringLiteral("/zorv-updater/recordings.sqlite"))) << tool.toStdString();
}

}  // namespace
}  // namespace zorv
