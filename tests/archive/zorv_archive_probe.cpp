// The archive's tests' helper process: a program of its own that archives
// what it is told, as a second PC or a second run of the tool would.
//   zorv_archive_probe LOCAL [SERVER_URL]
// prints "ready", then reads commands from its standard input, one a line,
// and answers each with one line:
//   gen RECORDS SEED    adds a listing of RECORDS records (tests' MakeListing)
//   noise BYTES SEED    adds BYTES bytes that do not compress
//        -> "added SIDE ID" | "already SIDE ID" | "kept SIDE ID FAULT" | "failed FAULT LOCALFAULT"
//   list                -> "entries SIDE N ID:HASH ..."
//   get SIDE ID         -> "got HASH BYTES" | "failed FAULT"
//   note SIDE ID TEXT   -> "noted SERVERFAULT" | "failed FAULT"
//   sync                -> "synced SENT ALREADY REMAINING FAULT"
// SIDE is "local" or "server"; FAULT a fault's name ("none" for none).
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

#include "ArchiveFixture.h"
#include "archive/RecordingArchive.h"

using namespace zorv;

namespace {

const char* SideName(ArchiveSide side) { return side == ArchiveSide::Server ? "server" : "local"; }

QString Receipt(const ArchiveReceipt& r) {
    switch (r.result) {
        case ArchiveReceipt::Result::Added:
            return QStringLiteral("added %1 %2").arg(SideName(r.side)).arg(r.id);
        case ArchiveReceipt::Result::AlreadyThere:
            return QStringLiteral("already %1 %2").arg(SideName(r.side)).arg(r.id);
        case ArchiveReceipt::Result::KeptLocally:
            return QStringLiteral("kept %1 %2 %3")
                .arg(SideName(r.side))
                .arg(r.id)
                .arg(test::FaultName(r.problem.fault));
        case ArchiveReceipt::Result::Failed:
            return QStringLiteral("failed %1 %2")
                .arg(test::FaultName(r.problem.fault), test::FaultName(r.localProblem.fault));
    }
    return QStringLiteral("?");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: zorv_archive_probe LOCAL [SERVER_URL]\n");
        return 2;
    }
    const QString server = args.size() > 1 ? args[1] : QString();
    RecordingArchive archive(ResolveArchiveConfig(server, {}, args[0]));
    const auto say = [](const QString& line) { std::cout << line.toStdString() << std::endl; };
    say(QStringLiteral("ready"));
    std::string input;
    while (std::getline(std::cin, input)) {
        const QString line = QString::fromStdString(input);
        const QStringList w = line.split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty()) continue;
        const QString& cmd = w[0];
        const ArchiveSide side = w.value(1) == u"server" ? ArchiveSide::Server : ArchiveSide::Local;
        if ((cmd == u"gen" || cmd == u"noise") && w.size() == 3) {
            const QByteArray listing = cmd == u"gen" ? test::MakeListing(w[1].toInt(), w[2].toInt())
                                                     : test::NoiseListing(w[1].toLongLong(), w[2].toUInt());
            say(Receipt(archive.Add(listing, test::MakeDescription(QStringLiteral("07"), w[2]))));
        } else if (cmd == u"list") {
            const auto answer = archive.List({});
            if (!answer.ok()) {
                say(QStringLiteral("failed %1").arg(test::FaultName(answer.problem.fault)));
                continue;
            }
            QString out = QStringLiteral("entries %1 %2").arg(SideName(answer.side)).arg(answer.value.size());
            for (const ArchiveEntry& e : answer.value) out += QStringLiteral(" %1:%2").arg(e.id).arg(e.contentHash);
            say(out);
        } else if (cmd == u"get" && w.size() == 3) {
            const auto answer = archive.Get(side, w[2].toLongLong());
            say(answer.ok() ? QStringLiteral("got %1 %2")
                                  .arg(ListingHash(answer.value.listing))
                                  .arg(answer.value.listing.size())
                            : QStringLiteral("failed %1").arg(test::FaultName(answer.problem.fault)));
        } else if (cmd == u"note" && w.size() >= 3) {
            const auto answer = archive.SetNote(side, w[2].toLongLong(), w.mid(3).join(u' '));
            say(answer.ok() ? QStringLiteral("noted %1").arg(test::FaultName(answer.serverProblem.fault))
                            : QStringLiteral("failed %1").arg(test::FaultName(answer.problem.fault)));
        } else if (cmd == u"sync") {
            const SyncReport r = archive.Sync();
            say(QStringLiteral("synced %1 %2 %3 %4")
                    .arg(r.sent)
                    .arg(r.alreadyThere)
                    .arg(r.remaining)
                    .arg(test::FaultName(r.problem.fault)));
        } else {
            say(QStringLiteral("unknown %1").arg(line));
        }
    }
    return 0;
}
