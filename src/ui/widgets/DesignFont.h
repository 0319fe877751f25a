#pragma once
// The windows' design font, "ＭＳ Ｐゴシック" at a pixel size, falling back to
// a Japanese-capable font where it is not installed.
#include <QFont>
#include <QWidget>

namespace zorv {

inline void ApplyDesignFont(QWidget& window, int pixelSize) {
    QFont font = window.font();
    font.setFamilies({QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("MS PGothic"),
                      QStringLiteral("Noto Sans CJK JP"), QStringLiteral("Noto Sans JP")});
    font.setPixelSize(pixelSize);
    window.setFont(font);
}

}  // namespace zorv
