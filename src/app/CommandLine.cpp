/*
 * Decides at start-up whether the command line is answered at once or the program goes on.
 * AnswerCommandLine first looks for a help or version option among the arguments; without one it
 * hands them to CommandLineProblem, which walks them from left to right and returns the first
 * fault as text. Only the answering path makes a QCoreApplication, and it is gone again on return.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstdio>

namespace zorv {

namespace {

bool IsInformationOption(const QString& a) {
    return a == u"-h" || a == u"--help" || a == u"-?" || a == u"--help-all" || a == u"-v" || a == u"--version";
}

// Qt's own options, as QGuiApplication and QApplication read them (with one
// dash or two): those that take a value (next, or after '='), and switches.
constexpr std::array kQtValueOptions{"platform",    "platformpluginpath", "platformtheme", "plugin",  "qwindowgeometry",
                                     "qwindowicon", "qwindowtitle",       "session",       "display", "geometry",
                                     "style",       "stylesheet",         "qmljsdebugger", "dialogs", "fontengine"};
constexpr std::array kQtSwitches{"reverse", "widgetcount", "nograb", "dograb", "sync"};

// Names are compared whole and with case: neither "plat" nor "Platform" matches "platform".
template <std::size_t N>
bool Among(const std::array<const char*, N>& names, const QString& name) {
    return std::any_of(names.begin(), names.end(), [&name](const char* n) { return name == QLatin1String(n); });
}

}  // namespace

QString CommandLineProblem(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        // A lone "-" is skipped here, but "--" goes on and is refused below as unknown, since its
        // name is empty.
        if (a.size() < 2 || !a.startsWith(u'-')) continue;  // no option: ignored
        if (a == u"--lang" || a.startsWith(u"--lang=")) {
            const bool joined = a.startsWith(u"--lang=");
            if (!joined && i + 1 >= arguments.size()) return QStringLiteral("--lang needs ja or en");
            // The separate form moves i onto the value, so the loop does not check it again as an
            // argument. The joined form drops the 7 characters of "--lang="; an empty rest is
            // refused on the next line.
            const QString value = joined ? a.mid(7) : arguments[++i];
            if (value != u"ja" && value != u"en") return QStringLiteral("--lang takes ja or en, not '%1'").arg(value);
            continue;
        }
        // "-style=fusion" and "--style=fusion" both come down to "style".
        QString name = a.mid(a.startsWith(u"--") ? 2 : 1);
        const qsizetype eq = name.indexOf(u'=');
        if (eq >= 0) name.truncate(eq);
        if (Among(kQtValueOptions, name)) {
            // i steps onto the value only when there is no '=': "-platform offscreen" uses up two
            // arguments, "-platform=offscreen" one.
            if (eq < 0 && ++i >= arguments.size()) return QStringLiteral("%1 needs a value").arg(a);
            continue;
        }
        if (!Among(kQtSwitches, name)) return QStringLiteral("unknown option '%1'").arg(a);
    }
    return {};
}

std::optional<int> AnswerCommandLine(int argc, char** argv) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    // Asking wins over any fault: "--bogus --help" prints the help and returns 0.
    const bool asked = std::any_of(arguments.begin(), arguments.end(), IsInformationOption);
    if (!asked) {
        const QString problem = CommandLineProblem(arguments);
        if (problem.isEmpty()) return std::nullopt;
        std::fputs(
            QStringLiteral("zorv_updater: %1 (see zorv_updater --help)\n").arg(problem).toLocal8Bit().constData(),
            stderr);
        return 2;
    }

    // A core application is enough to answer: no display, no window.
    int coreArgc = argc;
    // QCoreApplication keeps a reference to the count, so coreArgc has to outlive core.
    QCoreApplication core(coreArgc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("zorv_updater"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORV_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "ZORV QRD Updater: sets up ZORV data loggers, downloads, graphs and saves their recordings,\n"
        "and updates their firmware. It finds a plugged-in logger by itself; only one copy runs at a time.\n"
        "Qt's own options, such as -platform, are accepted too."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Read at start (app/UiLanguage); listed here for the help text.
    parser.addOption(QCommandLineOption(
        QStringLiteral("lang"),
        QStringLiteral("The windows' language: ja (Japanese) or en (English). Without it, the desktop's\n"
                       "preferred languages decide: Japanese for Japanese or none set, else English."),
        QStringLiteral("ja|en")));
    // parse() only records what it finds, where process() would print and exit by itself.
    parser.parse(QCoreApplication::arguments());  // other options may be Qt's: not ours to refuse

    QString text;
    // Help wins when both are given, and an option the parser did not recognise, as "-?" can be,
    // also ends in the help text.
    if (parser.isSet(version) && !parser.isSet(help))
        text = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n';
    else
        text = parser.helpText();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace zorv
