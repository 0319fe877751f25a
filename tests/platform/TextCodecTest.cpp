/*
 * Checks the conversion between QString and CP932 bytes in both directions. Valid text must
 * survive the round trip with exact bytes, while input that has no counterpart must turn into a
 * substitute: U+FFFD when decoding, '?' when encoding. The decoding tests also make sure that a
 * broken character does not swallow the byte after it.
 */
#include "platform/TextCodec.h"

#include <gtest/gtest.h>

namespace zorv {
namespace {

TEST(TextCodec, RoundTripsThroughCp932WithTheExpectedBytes) {
    struct Case {
        const char* utf8;
        std::string cp932;
    };
    // The rows cover two-byte characters, half-width katakana at one byte each, plain ASCII, a mix
    // of both, and the empty string.
    const Case cases[] = {
        {"データ数不具合", "\x83\x66\x81\x5B\x83\x5E\x90\x94\x95\x73\x8B\xEF\x8D\x87"},
        {"計算結果", "\x8C\x76\x8E\x5A\x8C\x8B\x89\xCA"},
        {"ｶﾀｶﾅ", "\xB6\xC0\xB6\xC5"},
        {"2024/01/31 12:00:00,+0.010,-1.000,0.500,25.3", "2024/01/31 12:00:00,+0.010,-1.000,0.500,25.3"},
        {"'abc' は整数ではありません",
         "'abc' \x82\xCD\x90\xAE\x90\x94\x82\xC5\x82\xCD\x82\xA0\x82\xE8\x82\xDC\x82\xB9\x82\xF1"},
        {"～", "\x81\x60"},  // the code page's own mapping of 0x8160
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        const QString text = QString::fromUtf8(c.utf8);
        EXPECT_EQ(ToCp932(text), c.cp932);
        EXPECT_EQ(FromCp932(c.cp932), text);
    }
}

TEST(TextCodec, InvalidBytesDecodeToReplacementCharacters) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    // A lead byte with no valid second byte becomes one U+FFFD and the following byte is kept, so
    // a line end still ends its line. The row with NUL passes explicit lengths, 3 bytes in and 5
    // out, because a plain literal would be cut at the NUL.
    const Case cases[] = {
        {"\x81", "\xEF\xBF\xBD"},  // lone lead byte at the end
        {"AB\x81", "AB\xEF\xBF\xBD"},
        {"\x81\n", "\xEF\xBF\xBD\n"},  // lead byte before the line end
        {"\x81\nOK", "\xEF\xBF\xBD\nOK"},
        {std::string("\x81\0x", 3), std::string("\xEF\xBF\xBD\0x", 5)},  // lead byte before NUL
        {"\x83\x66\x81", "\xE3\x83\x87\xEF\xBF\xBD"},                    // "デ" and a cut-off character
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FromCp932(c.bytes), QString::fromUtf8(c.utf8.data(), static_cast<qsizetype>(c.utf8.size())));
    }
}

TEST(TextCodec, ArbitraryBytesAlwaysDecodeToAtMostOneCharacterEach) {
    std::string all;
    for (int b = 0; b < 256; ++b) all.push_back(static_cast<char>(b));
    // 0x7F is not a valid second byte in CP932, so each of these pairs is malformed.
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
        all.push_back(static_cast<char>(lead));
        all.push_back('\x7F');
    }
    const QString text = FromCp932(all);
    EXPECT_LE(text.size(), static_cast<qsizetype>(all.size()));
    // The first 128 bytes are plain ASCII and come before any lead byte, so they must map one to
    // one.
    EXPECT_EQ(text.left(0x80), QString::fromLatin1(all.data(), 0x80)) << "ASCII passes unchanged";
}

TEST(TextCodec, CharactersWithoutACp932FormBecomeQuestionMarks) {
    // The literal is split because "b" would otherwise be read as another hex digit of \xAC.
    EXPECT_EQ(ToCp932(QString::fromUtf8("a\xE2\x82\xAC"
                                        "b")),
              "a?b");                                                    // euro sign
    EXPECT_EQ(ToCp932(QString::fromUtf8("x\xF0\x9F\x98\x80y")), "x?y");  // outside the BMP
    QString loneSurrogate = QStringLiteral("p");
    // A high surrogate with no low one after it: it alone turns into '?', and the 'q' behind it
    // must survive.
    loneSurrogate.append(QChar(0xD800));
    loneSurrogate.append(QLatin1Char('q'));
    EXPECT_EQ(ToCp932(loneSurrogate), "p?q");
}

}  // namespace
}  // namespace zorv
