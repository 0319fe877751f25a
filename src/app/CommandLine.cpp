#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace zorv {

namespace {

bool IsInformationOption(const char* arg) {
    const QString a = QString::fromLocal8Bit(arg);
    return a == u"-h" || a == u"--help" || a == u"-?" || a == u"--help-all" || a == u"-v" || a == u"--version";
}

}  // namespace

std::optional<int> AnswerInformationOptions(int argc, char** argv) {
    bool asked = false;
    for (int i = 1; i < argc; ++i) asked = asked || IsInformationOption(argv[i]);
    if (!asked) return std::nullopt;

    // A core application is enough to answer: no display, no window.
    int coreArgc = argc;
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
    parser.parse(QCoreApplication::arguments());  // other options may be Qt's: not ours to refuse

    QString text;
    if (parser.isSet(version) && !parser.isSet(help))
        text = QCoreApplication::applicationName() + u' ' + QCoreApplication::applicationVersion() + u'\n';
    else
        text = parser.helpText();
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return 0;
}

}  // namespace zorv
