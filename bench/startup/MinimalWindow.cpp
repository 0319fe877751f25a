// The yardstick of the start-up benchmark: the least a Qt program does to
// show a window, one label in the same CJK design font as the program's.
#include <QApplication>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QLabel label(QStringLiteral("ZORV QRD UPDATER 接続"));
    QFont font = label.font();
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    font.setPixelSize(13);
    label.setFont(font);
    label.resize(366, 372);
    label.show();
    return app.exec();
}
