// zorv: the ZORV loggers from the command line, one or all at once.
#include <QCoreApplication>
#include <cstdio>

#include "cli/Fleet.h"
#include "cli/Invocation.h"
#include "cli/Output.h"
#include "report/ToolApplication.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#include <QSocketNotifier>
#include <csignal>
#endif

namespace {

zorv::cli::Fleet* g_fleet = nullptr;

void Interrupt(int signal) {
    if (g_fleet) g_fleet->Interrupt(signal);
}

#ifdef _WIN32
constexpr int kCtrlC = 2;  // SIGINT's number: the exit status is 130 as on Linux

BOOL WINAPI OnConsoleEvent(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { Interrupt(kCtrlC); }, Qt::QueuedConnection);
    return TRUE;
}
#else
int g_interruptPipe[2] = {-1, -1};

// The signal's number goes through the pipe to the event loop.
void OnSignal(int signal) {
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(g_interruptPipe[1], &byte, 1);
}
#endif

}  // namespace

int main(int argc, char** argv) {
    // A plain core application; the report draws on the offscreen platform.
    const auto app = zorv::MakeToolApplication(argc, argv, zorv::ArgumentsNeedDrawing(argc, argv));
    QCoreApplication::setApplicationName(QStringLiteral("zorv"));
    QCoreApplication::setApplicationVersion(QStringLiteral(ZORV_VERSION));

    const zorv::cli::Parsed parsed = zorv::cli::ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (!parsed.error.isEmpty()) {
        zorv::cli::Print(stderr, QStringLiteral("zorv: %1\n").arg(parsed.error));
        return 2;
    }
    if (!parsed.invocation) {
        zorv::cli::Print(stdout, parsed.text.endsWith(u'\n') ? parsed.text : parsed.text + u'\n');
        return 0;
    }

    zorv::cli::Fleet fleet(*parsed.invocation);
    g_fleet = &fleet;
#ifdef _WIN32
    SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
#else
    // Ctrl+C reaches the jobs through the event loop, never inside a handler.
    std::unique_ptr<QSocketNotifier> interrupts;
    if (::pipe(g_interruptPipe) == 0) {
        interrupts = std::make_unique<QSocketNotifier>(g_interruptPipe[0], QSocketNotifier::Read);
        QObject::connect(interrupts.get(), &QSocketNotifier::activated, [] {
            char byte = 0;
            if (::read(g_interruptPipe[0], &byte, 1) == 1) Interrupt(static_cast<unsigned char>(byte));
        });
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        ::sigaction(SIGINT, &action, nullptr);
        ::sigaction(SIGTERM, &action, nullptr);
    }
    // A reader that closes its end (download -o - | head) is a failed write,
    // answered by keeping the listing, not a death that loses it.
    ::signal(SIGPIPE, SIG_IGN);
#endif
    const int status = fleet.Run();
    g_fleet = nullptr;
    return status;
}
