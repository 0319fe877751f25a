/*
 * Simulates a data logger: handle() takes one token and returns the bytes to send back, tick()
 * returns output that falls due without a command, and nextTick() says when to call it next.
 * Settings changed by commands shape the later status answers, record lines and samples, and can
 * also be reached by name through keys(), set() and stateText(). The simulated clock is a base
 * time plus the steady time passed since it was set, so the times given to handle() and tick()
 * must come from the same Clock that the constructor reads.
 */
#include "Device.h"

#include "CaptureStream.h"
#include "Control.h"
#include "ScheduledStart.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace vlogger {

namespace {

// The order matters: intervalSeconds() uses a code's position here as the index into its table of
// seconds.
constexpr std::string_view kIntervalCodes = "ABCDEJOT^abcdef";
constexpr std::string_view kSamplingCodes = "0123456789ABCDEF";
constexpr std::chrono::milliseconds kPromptGap{250};
// With kPromptGap this allows about five seconds of prompts after the end of an image.
constexpr int kPrompts = 20;
constexpr int kMaxRecords = 400000;  // about 9 MiB of answer
constexpr int kMaxCaptureSeconds = 400;

// Counts days from 1970/01/01, negative before it. Years are taken to start in March, so a leap
// day falls at the end, and are grouped in eras of 400 years, which have 146097 days each. For
// 1970/01/01 the shifted year is 1969: era 4, yoe 369, doy 306 and doe 135080, and 4 * 146097 +
// 135080 - 719468 is 0.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d)
{
    y -= m <= 2;
    // Division truncates toward zero, so the offset of 399 is needed to round down for negative
    // years.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

bool parseInt(std::string_view text, long& out)
{
    // std::from_chars() does not take a leading plus, so one is removed first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    long v = 0;
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    // The whole text must be a number: "12a", an empty text and a value too large for long all
    // fail, and out then keeps its value.
    if (ec != std::errc() || ptr != text.data() + text.size() || text.empty())
        return false;
    out = v;
    return true;
}

bool parseRange(std::string_view text, long lo, long hi, int& out)
{
    long v = 0;
    if (!parseInt(text, v) || v < lo || v > hi)
        return false;
    // out is written only on success. The setters in keys() pass the device's own field here and
    // depend on that to keep the old value after bad input.
    out = static_cast<int>(v);
    return true;
}

int clampField(long v)
{
    // Two digits are what the answers have room for, so larger values are cut to the limit and not
    // refused.
    return static_cast<int>(std::clamp(v, -99L, 99L));
}

// "-07", "12": the form the host sends and shows for a signed value.
std::string signedTwo(int v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", std::abs(v));
    return buf;
}

// One field of the three-field lines: sign (blank or '-') and four digits,
// of which the host reads the sign and the last two digits.
std::string field(int v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%c%04d", v < 0 ? '-' : ' ', std::abs(v));
    return buf;
}

std::string twoDigits(int v)
{
    char buf[24];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

// The adjustment texts "FX" carries come from an edit box: blanks, a sign and
// digits ("-05", " 05", "5").
bool parseLenient(std::string_view text, int& out)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    long v = 0;
    if (!parseInt(text, v))
        return false;
    // A number out of range is accepted and limited: "150" becomes 99.
    out = clampField(v);
    return true;
}

}  // namespace

// ---------------------------------------------------------------- CivilTime

std::string CivilTime::text() const
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d/%02d/%02d %02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

bool CivilTime::parse(std::string_view t, CivilTime& out)
{
    if (t.size() != 19 || t[4] != '/' || t[7] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
        return false;
    auto num = [&](std::size_t pos, std::size_t len, int& v) {
        v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (t[i] < '0' || t[i] > '9')
                return false;
            v = v * 10 + (t[i] - '0');
        }
        return true;
    };
    CivilTime c;
    if (!num(0, 4, c.year) || !num(5, 2, c.month) || !num(8, 2, c.day) || !num(11, 2, c.hour) ||
        !num(14, 2, c.minute) || !num(17, 2, c.second))
        return false;
    if (c.month < 1 || c.month > 12 || c.day < 1 || c.hour > 23 || c.minute > 59 || c.second > 59)
        return false;
    // Excess days roll into the next month, so converting back reveals them: 2023/02/30 returns as
    // March 2, and 2 differs from 30.
    const CivilTime back = fromSeconds(c.toSeconds());
    if (back.day != c.day)  // 02/30 and the like
        return false;
    out = c;
    return true;
}

std::int64_t CivilTime::toSeconds() const
{
    return daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 + hour * 3600 +
           minute * 60 + second;
}

// The inverse of toSeconds(), with the same March-based years and 400-year eras.
CivilTime CivilTime::fromSeconds(std::int64_t secs)
{
    std::int64_t z = secs / 86400;
    std::int64_t rem = secs % 86400;
    // Before 1970 the remainder is negative. For -1 it becomes 86399 and the day -1, which gives
    // 1969/12/31 23:59:59.
    if (rem < 0) {
        rem += 86400;
        --z;
    }
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out of the day count before dividing by 365; otherwise the last days of
    // long spans would land in the following year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // Months count from March as 0, so 10 and 11 are January and February. These belong to the
    // next calendar year, hence the one added to the year below.
    const unsigned mp = (5 * doy + 2) / 153;
    CivilTime c;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    c.year = static_cast<int>(static_cast<std::int64_t>(yoe) + era * 400 + (c.month <= 2));
    c.hour = static_cast<int>(rem / 3600);
    c.minute = static_cast<int>(rem / 60 % 60);
    c.second = static_cast<int>(rem % 60);
    return c;
}

// ------------------------------------------------------------------- Device

Device::Device(DeviceOptions options, CivilTime clockNow)
    : options_(std::move(options)),
      model_(options_.model),
      unit_(std::clamp(options_.unit, 0, 99)),
      count_(options_.count),
      updatable_(options_.updatable),
      clockBase_(clockNow),
      clockSetAt_(Clock::now())
{
    // countsPerG() also returns 10 for a name it does not know, so this test turns every unknown
    // model into "10".
    if (countsPerG(model_) == 10 && model_ != "10")
        model_ = "10";
    recording_.scenario = options_.scenario;
    recording_.seed = options_.seed;
    enqArmed_ = options_.enqOnConnect;
    // nextTick() divides by the rate, so it must not be 0; the "sample_hz" key keeps to the same
    // range.
    options_.sampleHz = std::clamp(options_.sampleHz, 1, 10000);
}

int Device::intervalSeconds(char code)
{
    static constexpr int secs[] = {60, 120, 180, 240, 300, 600, 900, 1200, 1800, 1, 5, 10, 15, 20, 30};
    // 'J' is at position 5 and means 600 seconds; 'a' is at position 9 and means 1. The result 0
    // marks an unknown code, which the "j" command refuses.
    const auto pos = kIntervalCodes.find(code);
    return pos == std::string_view::npos ? 0 : secs[pos];
}

int Device::countsPerG(std::string_view model)
{
    if (model == "20")
        return 5;
    if (model == "50")
        return 2;
    if (model == "00")
        return 1;
    if (model == "02")
        return 50;
    return 10;
}

char Device::modelDigit() const
{
    // The digit after '=' in "@G"/"@g"; 5 makes the host take the model 50.
    if (model_ == "20")
        return '2';
    if (model_ == "50")
        return '5';
    if (model_ == "00")
        return '0';
    // The digit is not taken from the name: "02" reports 3, which keeps it apart from "00" with
    // its 0.
    if (model_ == "02")
        return '3';
    return '1';
}

CivilTime Device::clockAt(Clock::time_point now) const
{
    return CivilTime::fromSeconds(clockMsAt(now) / 1000);
}

std::int64_t Device::clockMsAt(Clock::time_point now) const
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - clockSetAt_).count();
    // A time before the clock was set counts as no time elapsed, so the clock does not run
    // backwards past its base.
    return clockBase_.toSeconds() * 1000 + std::max<std::int64_t>(elapsed, 0);
}

int Device::recordsSent() const
{
    // count_ may be negative. The status answer shows the sign, while the number of records uses
    // the magnitude, up to kMaxRecords.
    return std::min(std::abs(count_), kMaxRecords);
}

std::int64_t Device::recordingStartMs(Clock::time_point now) const
{
    // A start set by key wins over the computed one until an "s" command clears it.
    if (recordStart_)
        return recordStart_->toSeconds() * 1000;
    const int step = stepMs();
    // The clock ticks in seconds for a slow recording and in milliseconds in
    // the millisecond modes.
    std::int64_t end = clockMsAt(now);
    if (step >= 1000)
        end -= end % 1000;
    // Places the last record at the current clock and counts back. Three records with a step of
    // 60000 ms read at 12:00:30 start at 11:58:30; with no records the start equals the end.
    return end - static_cast<std::int64_t>(std::max(recordsSent() - 1, 0)) * step;
}

int Device::startYear(Clock::time_point now) const
{
    if (startYearSet_)
        return *startYearSet_;
    const std::int64_t ms = recordingStartMs(now);
    // Rounds down before 1970: -1 ms becomes -1 s and the year 1969, where plain division would
    // give 0 and 1970.
    return CivilTime::fromSeconds(ms >= 0 ? ms / 1000 : (ms - 999) / 1000).year;
}

std::string Device::informationAnswer() const
{
    std::string a;
    a += modelText() + " DATA LOGGER\r\n";
    a += "@G=" + std::string(1, modelDigit()) + " " + modelText() + "\r\n";
    a += "@g=" + std::string(1, modelDigit()) + " " + modelText() + "\r\n";
    // The host looks for the first "70" from position 10 on; "7013" marks a
    // logger whose firmware can be rewritten.
    a += updatable_ ? "FW VER 1.00 ID 7013 BOOT\r\n" : "FW VER 1.00 ID 7010 BOOT\r\n";
    a += "#";
    return a;
}

std::string Device::statusAnswer(Clock::time_point now) const
{
    // The two-digit form lets the "@D" line be cut into units and tenths: a threshold of 7 is "07"
    // and shows as "0.7". It relies on threshold_ staying within 0 to 99.
    const std::string d = twoDigits(threshold_);
    std::string a;
    a += "@M=U00" + twoDigits(unit_) + "\r\n";
    a += "@T=TYP" + model_ + "\r\n";
    a += "@G=" + std::string(1, modelDigit()) + " " + modelText() + "\r\n";
    a += "@g=" + std::string(1, modelDigit()) + " " + modelText() + "\r\n";
    a += "@I=" + std::string(1, sampling_) + "\r\n";
    a += "@R=" + std::string(1, interval_) + "\r\n";
    a += "@D=" + d.substr(0, 1) + "." + d.substr(1, 1) + "\r\n";
    a += "@d=" + d + "\r\n";
    a += "@C=" + std::to_string(count_) + " " + capacity_ + "\r\n";
    if (yearLine_)
        a += "@Y=" + std::to_string(startYear(now)) + "\r\n";
    a += "@A h=" + field(hazard_) + "," + field(gravity_) + "," + field(endless_) + "\r\n";
    a += "@A d=" + field(hz100_) + "," + field(display_) + "," + field(df_) + "\r\n";
    a += "@F a=" + field(adjX_) + "," + field(adjY_) + "," + field(adjZ_) + "\r\n";
    a += "@L=ADJ" + signedTwo(lValue_) + "\r\n";
    a += "@B=BUZ " + std::to_string(buzzer_) + "\r\n";
    a += "@W=DET " + std::to_string(detect_) + "\r\n";
    a += "@w=W" + twoDigits(wait_) + "\r\n";
    a += "@s=RUN " + std::to_string(running_) + "\r\n";
    a += "#";
    return a;
}

std::string Device::recordLines(Clock::time_point now) const
{
    return recordingLines(recording_, recordingStartMs(now), stepMs(), recordsSent(), countsPerG(model_));
}

std::string Device::readingLine()
{
    // Successive readings differ in a predictable way: X runs through 7 values, Y through 5 and
    // the last digit of the temperature through 10, so a line repeats after 70 readings. The first
    // has X -3, Y 2 and 23.0.
    const long n = readings_++;
    const int x = static_cast<int>(n % 7) - 3;
    const int y = 2 - static_cast<int>(n % 5);
    const int z = std::min(countsPerG(model_), 50);
    char buf[64];
    // X, Y and Z values start two after their letters; the temperature, after
    // "p=", starts at position 32.
    std::snprintf(buf, sizeof buf, "X=%5d Y=%5d Z=%5d  T(C) p=%d.%d", x, y, z, 23, static_cast<int>(n % 10));
    return buf;
}

std::string Device::handle(const Token& token, Clock::time_point now)
{
    // Must be set before the command runs, because hexRecordAnswer() copies it to time the first
    // prompt. Unknown bytes count as input too.
    lastInput_ = now;
    lastCommand_ = token.logText();
    if (token.kind == Token::Kind::Unknown) {
        ++unknown_;
        return {};
    }
    ++commands_;
    // An acknowledgement is matched to one pending ENQ; without one it counts as stray. It returns
    // before the transfer and silence checks, so it neither interrupts a transfer nor goes
    // uncounted while the device is silent.
    if (token.kind == Token::Kind::Command && token.head == "\x06") {
        if (enqPending_) {
            ++acks_;
            enqPending_ = false;
        } else {
            ++strayAcks_;
        }
        return {};
    }
    // A command other than a record or comment ends the prompting after an image and tells the
    // transfer that something else arrived.
    if (token.head != ":" && token.head != ";") {
        imageEnd_ = false;
        transfer_.other();
    }
    // A silent device has counted the command by now but does not carry it out, so its settings
    // stay as they were.
    if (silent_)
        return {};
    std::string answer = answerFor(token, now);
    // Checked after answerFor() because "C" arms the ENQ for its own answer. An empty answer
    // leaves it armed for the next one with content, and it is sent once per arming.
    if (!answer.empty() && enqArmed_) {
        enqArmed_ = false;
        enqPending_ = true;
        ++enqSent_;
        answer.insert(answer.begin(), '\x05');
    }
    return answer;
}

std::string Device::hexRecordAnswer(const Token& token)
{
    // ':' LL AAAA TT data CC; the bytes, checksum included, sum to 0.
    const std::string& a = token.arg;
    unsigned sum = 0;
    // The colon is the token's head, so the argument starts at the byte count. For "00000001FF"
    // the bytes add up to 0x100, whose low byte is 0, so the record is good; digits 6 and 7 give
    // type 1, the end of the image.
    for (std::size_t i = 0; i + 1 < a.size(); i += 2)
        sum += static_cast<unsigned>(hexDigit(a[i]) * 16 + hexDigit(a[i + 1]));
    // The loop passes over an odd last digit, so the length has to be tested separately.
    if (a.size() < 10 || a.size() % 2 != 0 || (sum & 0xFF) != 0) {
        ++hexErrors_;
        return "!";
    }
    ++hexRecords_;
    const int type = hexDigit(a[6]) * 16 + hexDigit(a[7]);
    if (type == 1) {
        imageEnd_ = true;
        promptsLeft_ = kPrompts;
        // Starts the wait at this record, so the first prompt comes a full kPromptGap later.
        lastPrompt_ = lastInput_;
    }
    return ".";
}

std::string Device::answerFor(const Token& token, Clock::time_point now)
{
    const std::string& h = token.head;
    const std::string& arg = token.arg;
    // Incomplete tokens are dealt with first, so the branches below can rely on the argument shape
    // that the reader enforces.
    if (token.kind == Token::Kind::Incomplete) {
        ++incomplete_;
        // A record cut short counts both as an incomplete command and as a hex error, and its "!"
        // still passes through the transfer.
        if (h == ":") {
            ++hexErrors_;
            return transfer_.record(token.raw(), "!");
        }
        return ng(escapeBytes(h));
    }
    // An empty argument gives a NUL, which is in none of the code lists and is therefore refused.
    const char c0 = arg.empty() ? '\0' : arg[0];

    if (h == "m")
        return informationAnswer();
    if (h == "p")
        return statusAnswer(now);
    if (h == "n")
        return readingLine() + "\r\n#";
    if (h == "t")
        return clockAt(now).text() + "\r\n#";
    if (h == "s") {
        CivilTime t;
        // A malformed time is refused before anything changes, so the clock and the recording stay
        // as they were.
        if (!CivilTime::parse(arg, t))
            return ng("s");
        // A new start: the recording ends at the moment it is read out.
        clockBase_ = t;
        // Base and reference instant have to change together; otherwise the time elapsed since the
        // former setting would be added to the new one.
        clockSetAt_ = now;
        recordStart_.reset();
        startYearSet_.reset();
        running_ = 1;
        scheduledStart_.reset();
        return ok("s" + arg);
    }
    if (h == "l") {
        reservation_ = arg;
        const auto fields = parseSchedule(arg);
        // A text that does not parse removes an earlier scheduled start, although the command is
        // still answered with ok() and the text kept.
        scheduledStart_ = fields ? scheduleDue(*fields, clockAt(now)) : std::nullopt;
        return ok("l" + arg);
    }
    if (h == "f") {
        running_ = 0;
        return ok("f");
    }
    if (h == "o") {
        running_ = 1;
        // Starting by hand cancels the scheduled start.
        scheduledStart_.reset();
        return ok("o");
    }
    if (h == "d") {
        // The reader passes one or two digits, so the result lies within 0 to 99.
        threshold_ = std::atoi(arg.c_str());
        return ok("d" + twoDigits(threshold_));
    }
    if (h == "j") {
        if (intervalSeconds(c0) == 0)
            return ng("j");
        interval_ = c0;
        return ok("j" + arg);
    }
    if (h == "i") {
        if (kSamplingCodes.find(c0) == std::string_view::npos)
            return ng("i");
        sampling_ = c0;
        return ok("i" + arg);
    }
    // These three share one form, a single '0' or '1', and differ in the field they set.
    if (h == "k" || h == "z" || h == "b") {
        if (c0 != '0' && c0 != '1')
            return ng(h);
        (h == "k" ? detect_ : h == "z" ? buzzer_ : optionB_) = c0 - '0';
        return ok(h + arg);
    }
    if (h == "q") {
        if (c0 == 's') {  // end of a firmware transfer: the loader restarts the logger
            loader_ = false;
            return "M";
        }
        if (std::string_view("15789").find(c0) == std::string_view::npos)
            return ng("q");
        return ok("q" + arg);
    }
    if (h == "N" || h == "w") {
        (h == "N" ? unit_ : wait_) = std::atoi(arg.c_str());
        return ok(h + arg);
    }
    if (h == "L" || (h.size() == 2 && h[0] == 'O')) {
        long v = 0;
        if (!parseInt(arg, v))
            return ng(h);
        // Letter case matters: "Ox" and "OX" set different fields. The reader admits only x, y and
        // z in either case after 'O', so the last branch is "OZ".
        int* target = h == "L"    ? &lValue_
                      : h == "Ox" ? &hazard_
                      : h == "Oy" ? &gravity_
                      : h == "Oz" ? &endless_
                      : h == "OX" ? &hz100_
                      : h == "OY" ? &display_
                                  : &df_;
        *target = clampField(v);
        // The answer carries the stored value, not the one received: "Ox150" is answered with
        // "Ox99".
        return ok(h + signedTwo(*target));
    }
    if (h == "FX" || h == "FY" || h == "FZ") {
        int v = 0;
        // The reader allows "FX" without an argument; the empty text is no number and is refused
        // here.
        if (!parseLenient(arg, v))
            return ng(h);
        (h == "FX" ? adjX_ : h == "FY" ? adjY_ : adjZ_) = v;
        return ok(h + signedTwo(v));
    }
    if (h.size() == 2 && h[0] >= '0' && h[0] <= '9') {
        if (h != "10" && h != "20" && h != "50" && h != "00" && h != "02")
            return ng(h);
        model_ = h;
        return ok(h);
    }
    // Does not return, so the common answer below follows. handle() has already called
    // transfer_.other() for this command, so begin() comes after it.
    if (h == "e") {
        loader_ = true;
        transfer_.begin();
    }
    if (h == "e" || h == "Z" || h == "W" || h == "Vp" || h == "vp")
        return ok(h);
    if (h == "h")
        return ok("hAAA");
    if (h == "C") {
        // The "ENQ" download: the logger asks for an acknowledgement first.
        enqArmed_ = true;
        return recordLines(now) + "#";
    }
    if (h == "D" || h == "G")
        return recordLines(now) + "#";
    // Gives no answer of its own; the samples come from tick(). A repeated "x" starts the
    // numbering again at 0.
    if (h == "x") {
        capturing_ = true;
        captureStart_ = now;
        samplesSent_ = 0;
        return {};
    }
    if (h == " ") {
        capturing_ = false;
        return {};
    }
    if (h == "#")
        return "#";
    if (h == "\x03") {
        loader_ = true;
        return "OK LOADER\r\n#";
    }
    // The check runs first and updates the counters; transfer_.record() then receives its verdict
    // and returns what is really sent.
    if (h == ":")
        return transfer_.record(token.raw(), hexRecordAnswer(token));
    if (h == ";")
        return transfer_.comment(token.raw(), now);
    return {};
}

std::string Device::tick(Clock::time_point now)
{
    std::string out;
    // The simulated clock is compared, not the steady one. A logger that already runs just drops
    // the schedule, without reporting a state change.
    if (scheduledStart_ && clockAt(now).toSeconds() >= scheduledStart_->toSeconds()) {
        scheduledStart_.reset();
        if (running_ == 0) {  // asleep until the scheduled minute
            running_ = 1;
            stateChanged_ = true;
        }
    }
    if (capturing_) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(now - captureStart_);
        const long limit = static_cast<long>(kMaxCaptureSeconds) * options_.sampleHz;
        // Samples due are derived from the start of the capture, not added up per call, so a late
        // call catches up: at 200 Hz, 50 ms after the start, 10 are due.
        long due = static_cast<long>(elapsed.count() * options_.sampleHz / 1000000);
        due = std::min(due, limit);
        // While silent the samples count as sent but are not produced, so the numbers show a gap
        // once the device speaks again.
        if (silent_)
            samplesSent_ = due;
        // Limits one call to about 64 KiB, or 8192 samples; the rest follows in later calls
        // because samplesSent_ stays behind.
        for (; samplesSent_ < due && out.size() < 64 * 1024; ++samplesSent_)
            out += captureSample(samplesSent_, std::min(countsPerG(model_), 50));
        // Ends the stream after kMaxCaptureSeconds worth of samples, 80000 at 200 Hz.
        if (samplesSent_ >= limit)
            capturing_ = false;
    }
    if (!silent_)
        out += transfer_.tick(now);
    // Both gaps must pass, so a comment line that arrives meanwhile also delays the next prompt.
    if (imageEnd_ && promptsLeft_ > 0 && now - lastInput_ >= kPromptGap && now - lastPrompt_ >= kPromptGap) {
        // After the image's last record the loader reports once in a while that
        // it is waiting for "qs".
        --promptsLeft_;
        lastPrompt_ = now;
        if (!silent_)
            out += ".";
    }
    return out;
}

// Returns the earliest of the pending events, or nothing when there is none. Each condition
// mirrors one in tick(), so a new timed action has to be added to both.
std::optional<Clock::time_point> Device::nextTick() const
{
    std::optional<Clock::time_point> next;
    auto consider = [&](Clock::time_point t) {
        if (!next || t < *next)
            next = t;
    };
    if (capturing_) {
        // Sample 0 falls due one full period after the start: at 200 Hz that is 5000 microseconds.
        const auto us = (samplesSent_ + 1) * 1000000L / options_.sampleHz;
        consider(captureStart_ + std::chrono::microseconds(us));
    }
    // The later of the two times satisfies both gap tests in tick().
    if (imageEnd_ && promptsLeft_ > 0)
        consider(std::max(lastInput_, lastPrompt_) + kPromptGap);
    // Translates the scheduled clock time into a steady one by its distance from the clock's base.
    if (scheduledStart_)
        consider(clockSetAt_ + std::chrono::seconds(scheduledStart_->toSeconds() - clockBase_.toSeconds()));
    if (const auto t = transfer_.nextTick())
        consider(*t);
    return next;
}

// ------------------------------------------------------------ state access

std::vector<Device::Key> Device::keys()
{
    // The lambdas refer to the device's own fields, not to copies, so a Key is usable only as long
    // as this Device exists. A null setter marks a key as read-only.
    auto intKey = [](std::string name, int& ref, long lo, long hi) {
        return Key{std::move(name), [&ref] { return std::to_string(ref); },
                   [&ref, lo, hi](std::string_view v) { return parseRange(v, lo, hi, ref); }};
    };
    auto flagKey = [](std::string name, int& ref) {
        return Key{std::move(name), [&ref] { return std::to_string(ref); },
                   [&ref](std::string_view v) { return parseRange(v, 0, 1, ref); }};
    };
    auto boolKey = [](std::string name, bool& ref) {
        return Key{std::move(name), [&ref] { return std::string(ref ? "1" : "0"); },
                   [&ref](std::string_view v) {
                       // A bool cannot be passed to parseRange(), so the value goes through an int
                       // first.
                       int i = 0;
                       if (!parseRange(v, 0, 1, i))
                           return false;
                       ref = i != 0;
                       return true;
                   }};
    };
    auto counter = [](std::string name, const long& ref) {
        return Key{std::move(name), [&ref] { return std::to_string(ref); }, nullptr};
    };
    auto timeKey = [](std::string name, CivilTime& ref, std::function<void()> after) {
        return Key{std::move(name), [&ref] { return ref.text(); },
                   [&ref, after](std::string_view v) {
                       CivilTime t;
                       if (!CivilTime::parse(v, t))
                           return false;
                       ref = t;
                       // Runs only once a valid time has been stored.
                       if (after)
                           after();
                       return true;
                   }};
    };
    auto codeKey = [](std::string name, char& ref, std::string_view codes) {
        return Key{std::move(name), [&ref] { return std::string(1, ref); },
                   [&ref, codes](std::string_view v) {
                       if (v.size() != 1 || codes.find(v[0]) == std::string_view::npos)
                           return false;
                       ref = v[0];
                       return true;
                   }};
    };
    auto textKey = [](std::string name, std::string& ref) {
        return Key{std::move(name), [&ref] { return ref; },
                   [&ref](std::string_view v) {
                       if (v.empty() || v.size() > 40)
                           return false;
                       // The status answer contains the capacity text and closes with '#', so a
                       // '#' within it would look like the end.
                       for (char c : v)
                           if (c < 0x20 || c > 0x7E || c == '#' || c == '?' || c == '!')
                               return false;
                       ref = std::string(v);
                       return true;
                   }};
    };

    std::vector<Key> k;
    k.push_back({"model", [this] { return model_; },
                 [this](std::string_view v) {
                     if (v != "10" && v != "20" && v != "50" && v != "00" && v != "02")
                         return false;
                     model_ = std::string(v);
                     return true;
                 }});
    k.push_back(intKey("unit", unit_, 0, 99));
    k.push_back(codeKey("sampling", sampling_, kSamplingCodes));
    k.push_back(codeKey("interval", interval_, kIntervalCodes));
    k.push_back(intKey("threshold", threshold_, 0, 99));
    k.push_back(intKey("count", count_, -999999, 999999));
    k.push_back(textKey("capacity", capacity_));
    // Reads as the computed year until one is set; the set year then stays until the next "s"
    // command.
    k.push_back({"year", [this] { return std::to_string(startYear(Clock::now())); },
                 [this](std::string_view v) {
                     int year = 0;
                     if (!parseRange(v, 0, 9999, year))
                         return false;
                     startYearSet_ = year;
                     return true;
                 }});
    k.push_back(intKey("hazard", hazard_, -99, 99));
    k.push_back(intKey("gravity", gravity_, -99, 99));
    k.push_back(intKey("endless", endless_, -99, 99));
    k.push_back(intKey("hz100", hz100_, -99, 99));
    k.push_back(intKey("display", display_, -99, 99));
    k.push_back(intKey("df", df_, -99, 99));
    k.push_back(intKey("adjx", adjX_, -99, 99));
    k.push_back(intKey("adjy", adjY_, -99, 99));
    k.push_back(intKey("adjz", adjZ_, -99, 99));
    k.push_back(intKey("lvalue", lValue_, -99, 99));
    k.push_back(flagKey("buzzer", buzzer_));
    k.push_back(flagKey("detect", detect_));
    k.push_back(flagKey("running", running_));
    k.push_back(intKey("wait", wait_, 0, 99));
    k.push_back(flagKey("optionb", optionB_));
    k.push_back(boolKey("updatable", updatable_));
    k.push_back(textKey("reservation", reservation_));
    k.push_back(
        {"scheduled_start", [this] { return scheduledStart_ ? scheduledStart_->text() : std::string("-"); }, nullptr});
    // Restarts the elapsed time so that the clock continues from exactly the value given.
    k.push_back(timeKey("clock", clockBase_, [this] { clockSetAt_ = Clock::now(); }));
    k.push_back({"start", [this] { return recordStart_ ? recordStart_->text() : std::string("-"); },
                 [this](std::string_view v) {
                     CivilTime t;
                     // "-" stands for no fixed start, both when read and when written; the start
                     // is then computed from the clock.
                     if (v == "-")
                         recordStart_.reset();
                     else if (CivilTime::parse(v, t))
                         recordStart_ = t;
                     else
                         return false;
                     return true;
                 }});
    k.push_back(intKey("sample_hz", options_.sampleHz, 1, 10000));
    k.push_back(boolKey("year_line", yearLine_));
    addRecordingKeys(k);
    k.push_back(boolKey("silent", silent_));
    k.push_back(boolKey("loader", loader_));
    k.push_back(boolKey("enq_armed", enqArmed_));
    k.push_back({"now", [this] { return clockAt(Clock::now()).text(); }, nullptr});
    k.push_back(boolKey("enq_pending", enqPending_));
    // Removes the setter that boolKey() installed. It acts on the last key added, so it has to
    // follow that push directly.
    k.back().set = nullptr;
    k.push_back(counter("enq_sent", enqSent_));
    k.push_back(counter("acks", acks_));
    k.push_back(counter("stray_acks", strayAcks_));
    k.push_back(counter("commands", commands_));
    k.push_back(counter("unknown", unknown_));
    k.push_back(counter("incomplete", incomplete_));
    k.push_back(counter("hex_records", hexRecords_));
    k.push_back(counter("hex_errors", hexErrors_));
    k.push_back({"hex_refuse", [this] { return transfer_.refuseText(); },
                 [this](std::string_view v) { return transfer_.setRefuse(v); }});
    k.push_back(intKey("hex_stall", transfer_.stallAt, -1, 999999));
    k.push_back(intKey("hex_die", transfer_.dieAt, -1, 999999));
    k.push_back({"hex_lines", [this] { return std::to_string(transfer_.lines()); }, nullptr});
    k.push_back(boolKey("capturing", capturing_));
    k.back().set = nullptr;
    k.push_back(counter("samples_sent", samplesSent_));
    k.push_back({"last_command", [this] { return lastCommand_; }, nullptr});
    return k;
}

void Device::addRecordingKeys(std::vector<Key>& k)
{
    k.push_back({"layout", [this] { return std::to_string(recording_.layout); },
                 [this](std::string_view v) {
                     // A text other than these four becomes 0, and validLayout() decides on the
                     // result.
                     const int layout = v == "16" ? 16 : v == "18" ? 18 : v == "20" ? 20 : v == "21" ? 21 : 0;
                     if (!RecordingShape::validLayout(layout))
                         return false;
                     recording_.layout = layout;
                     return true;
                 }});
    k.push_back({"temps", [this] { return std::string(recording_.cold ? "cold" : "warm"); },
                 [this](std::string_view v) {
                     if (v != "cold" && v != "warm")
                         return false;
                     recording_.cold = v == "cold";
                     return true;
                 }});
    k.push_back({"irregular", [this] { return recording_.irregularText(); },
                 [this](std::string_view v) { return recording_.setIrregular(v); }});
    k.push_back({"scenario", [this] { return std::string(scenarioName(recording_.scenario)); },
                 [this](std::string_view v) {
                     const auto s = scenarioFromName(v);
                     if (s)
                         recording_.scenario = *s;
                     return s.has_value();
                 }});
    k.push_back({"seed", [this] { return std::to_string(recording_.seed); },
                 [this](std::string_view v) {
                     long seed = 0;
                     // The upper bound is the largest 32-bit unsigned value, so the cast below
                     // loses nothing.
                     if (!parseInt(v, seed) || seed < 0 || seed > 4294967295L)
                         return false;
                     recording_.seed = static_cast<std::uint32_t>(seed);
                     return true;
                 }});
}

bool Device::set(std::string_view key, std::string_view value, std::string& error)
{
    // The list is built anew for each call and searched by name. error is written only on failure
    // and tells a read-only key, a bad value and an unknown name apart.
    for (Key& k : keys()) {
        if (k.name != key)
            continue;
        if (!k.set) {
            error = "read-only key: " + std::string(key);
            return false;
        }
        if (!k.set(value)) {
            error = "bad value for " + std::string(key) + ": " + std::string(value);
            return false;
        }
        return true;
    }
    error = "unknown key: " + std::string(key);
    return false;
}

std::string Device::stateText()
{
    std::string out;
    // One "name=value" line per key, read-only ones included, in the order of keys().
    for (const Key& k : keys())
        out += k.name + "=" + k.get() + "\n";
    return out;
}

}  // namespace vlogger
