#pragma once
// A file's whole bytes, read or written, for tests of the listing files.
#include <gtest/gtest.h>
#include <QFile>
#include <QString>
#include <string>
#include <string_view>

namespace zorv::test {

// "<missing>" when the file cannot be read.
inline std::string ReadAll(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return "<missing>";
    return f.readAll().toStdString();
}

inline void WriteAll(const QString& path, std::string_view bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes.data(), static_cast<qint64>(bytes.size())), static_cast<qint64>(bytes.size()));
}

}  // namespace zorv::test
