// The virtual logger's recordings: record layouts, temperatures below zero,
// an irregular time stamp, millisecond sampling, more records than the
// host's store, and a status without the start year.
#include "Device.h"
#include "HostView.h"

#include <gtest/gtest.h>

#include <string>

using namespace vlogger;
using namespace std::chrono_literals;
namespace hv = hostview;

namespace {

const Clock::time_point t0 = Clock::time_point() + 1h;

std::vector<std::string> download(Device& d)
{
    CommandReader reader(20ms);
    std::vector<Token> tokens;
    reader.feed("D", t0, tokens);
    std::string out;
    for (const Token& t : tokens)
        out += d.handle(t, t0);
    std::string tail;
    auto lines = hv::lines(out, &tail);
    EXPECT_EQ(tail, "#");
    return lines;
}

void set(Device& d, std::string_view key, std::string_view value)
{
    std::string err;
    ASSERT_TRUE(d.set(key, value, err)) << err;
}

int hexByte(const std::string& l, std::size_t at) { return std::stoi(l.substr(at, 2), nullptr, 16); }
int signedByte(const std::string& l, std::size_t at) { return static_cast<std::int8_t>(hexByte(l, at)); }
// Seconds of the day and day of month of a record's packed time.
int secondOfDay(const std::string& l)
{
    const unsigned w = static_cast<unsigned>(std::stoul(l.substr(0, 8), nullptr, 16));
    return static_cast<int>(((w >> 16) & 31) * 3600 + ((w >> 10) & 63) * 60 + ((w >> 4) & 63));
}

TEST(VloggerRecording, LayoutsGiveTheirLineLengths)
{
    const struct {
        const char* layout;
        std::size_t length;
    } cases[] = {{"16", 16}, {"18", 18}, {"20", 20}, {"21", 21}};
    for (const auto& c : cases) {
        Device d;
        set(d, "count", "30");
        set(d, "layout", c.layout);
        for (const std::string& l : download(d)) {
            ASSERT_EQ(l.size(), c.length) << c.layout;
            EXPECT_EQ(l.find_first_not_of("0123456789ABCDEF"), std::string::npos) << l;
        }
    }
    Device d;
    std::string err;
    EXPECT_FALSE(d.set("layout", "17", err));
    EXPECT_FALSE(d.set("temps", "hot", err));
    EXPECT_FALSE(d.set("irregular", "repeat:0", err));
    EXPECT_FALSE(d.set("irregular", "later:3", err));
}

TEST(VloggerRecording, ColdTemperaturesAreSentAsTheHostDecodesThem)
{
    Device d;
    set(d, "count", "71");
    set(d, "temps", "cold");
    const auto lines = download(d);
    ASSERT_EQ(lines.size(), 71u);
    bool sawFF = false, sawFD = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int v = -35 + static_cast<int>(i);  // tenths of a degree
        const int whole = signedByte(lines[i], 14);
        const int tenths = lines[i][7] - '0';
        // -w.t is sent as -(w + 1) with the tenths of its magnitude.
        const int decoded = whole >= 0 ? whole * 10 + tenths : -((-whole - 1) * 10 + tenths);
        EXPECT_EQ(decoded, v) << lines[i];
        sawFF = sawFF || hexByte(lines[i], 14) == 0xFF;
        sawFD = sawFD || hexByte(lines[i], 14) == 0xFD;
    }
    EXPECT_TRUE(sawFF && sawFD);
}

TEST(VloggerRecording, AnIrregularRecordRepeatsOrGoesBack)
{
    for (const char* kind : {"repeat", "back"}) {
        Device d;
        set(d, "count", "8");
        set(d, "interval", "a");
        set(d, "irregular", std::string(kind) + ":4");
        const auto lines = download(d);
        ASSERT_EQ(lines.size(), 8u);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            const int step = secondOfDay(lines[i]) - secondOfDay(lines[i - 1]);
            if (i == 4)
                EXPECT_EQ(step, std::string(kind) == "repeat" ? 0 : -1) << kind;
            else if (i == 5)
                EXPECT_EQ(step, std::string(kind) == "repeat" ? 2 : 3) << kind;
            else
                EXPECT_EQ(step, 1) << kind << " " << i;
        }
    }
}

TEST(VloggerRecording, MillisecondSamplingCarriesHundredthsAndTheMillisecondDigit)
{
    Device d;
    set(d, "count", "3");
    set(d, "sampling", "A");  // 5 ms
    set(d, "layout", "21");
    const auto lines = download(d);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].substr(16, 2), "00");
    EXPECT_EQ(lines[1][20], '5');
    EXPECT_EQ(lines[2].substr(16, 2), "01");
    EXPECT_EQ(lines[2][20], '0');
    EXPECT_EQ(secondOfDay(lines[0]), secondOfDay(lines[2]));
}

TEST(VloggerRecording, SendsMoreRecordsThanTheHostsStoreHolds)
{
    Device d;
    set(d, "count", "72100");
    EXPECT_EQ(download(d).size(), 72100u);
}

TEST(VloggerRecording, TheStartYearLineCanBeLeftOut)
{
    Device d;
    CommandReader reader(20ms);
    auto status = [&] {
        std::vector<Token> tokens;
        reader.feed("p", t0, tokens);
        std::string out;
        for (const Token& t : tokens)
            out += d.handle(t, t0);
        return hv::statusLines(out);
    };
    EXPECT_EQ(status().count('Y'), 1u);
    set(d, "year_line", "0");
    EXPECT_EQ(status().count('Y'), 0u);
}

}  // namespace
