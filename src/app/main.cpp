// Program entry: one running copy per user, the six windows, the message loop.
#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <exception>
#include <memory>

#include "app/AppIdentity.h"
#include "app/CommandLine.h"
#include "app/TForm1.h"
#include "app/UiLanguage.h"
#include "platform/InstanceLock.h"
#include "platform/PortCatalog.h"
#include "platform/PortClaim.h"
#include "platform/QtComPort.h"
#include "ui/widgets/PortPicker.h"
#include "ui/widgets/QtDialogs.h"

int main(int argc, char** argv) {
    using namespace zorv;
    if (const auto answered = AnswerCommandLine(argc, argv)) return *answered;  // --help, --version, a refusal

    // One copy a user: the lock is held until the program ends.
    std::unique_ptr<InstanceLock> instance = InstanceLock::Acquire("vewnebriqec");
    if (!instance) {
        std::fputs("zorv_updater: another copy is running for this user; only one runs at a time\n", stderr);
        return 1;
    }

    QApplication app(argc, argv);
    SetApplicationIdentity();
    // Before the first window: the forms take their texts as they are made.
    InstallTranslators(app, ChooseUiLanguage(QCoreApplication::arguments(), DesktopUiLanguages()));
    try {
        auto catalog = MakeSystemPortCatalog();
        QtComPort port(&AskForSerialPort);
        QtDialogs dialogs(nullptr);
        // The window claims its logger's port, so a command-line run leaves it
        // alone and the window waits while one drives it.
        const auto claimPort = [](const std::string& name, std::string* heldBy) {
            return PortClaim::Acquire(name, PortClaim::ThisProcess("zorv_updater"), heldBy);
        };
        TForm1 form1({port, *catalog, dialogs, [] { return QDateTime::currentDateTime(); }, {}, claimPort});
        form1.MakeWindowsWhenNeeded();
        form1.show();
        app.exec();
    } catch (const std::exception& e) {
        QMessageBox::critical(nullptr, QStringLiteral("ZORV_UPDATER"), QString::fromUtf8(e.what()));
    }
    instance.reset();
    return 0;
}
