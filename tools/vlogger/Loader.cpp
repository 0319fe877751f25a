/*
 * Numbers and stores each transfer line, then picks silence, a refusal or the answer passed in. A
 * comment line also schedules one further '.', which tick() hands out once it is due; a new line
 * or transfer cancels it. Fault settings and the received text outlast begin().
 */
#include "Loader.h"

#include <charconv>

namespace vlogger {

void Loader::begin()
{
    index_ = 0;
    finishAt_.reset();
}

std::optional<std::string> Loader::next(const std::string& raw, std::string answer)
{
    const long n = index_++;
    finishAt_.reset();
    // The size is tested before appending, so the last line kept may pass 64 MiB.
    if (received_.size() < (64u << 20))
        received_ += raw + "\n";
    // Nothing here clears died_, so a new transfer stays silent too.
    if (dieAt >= 0 && n >= dieAt)
        died_ = true;
    // Silence comes before refusal, but the line has already been counted and stored.
    if (died_ || (stallAt >= 0 && n >= stallAt))
        return std::nullopt;
    if (refuse_.count(n))
        return std::string("!");
    return answer;
}

std::string Loader::record(const std::string& raw, std::string answer)
{
    return next(raw, std::move(answer)).value_or("");
}

std::string Loader::comment(const std::string& raw, Clock::time_point now)
{
    const std::optional<std::string> answer = next(raw, ".");
    if (!answer)
        return {};
    finishAt_ = now + kFinishGap;
    return *answer;
}

std::string Loader::tick(Clock::time_point now)
{
    if (!finishAt_ || now < *finishAt_)
        return {};
    finishAt_.reset();
    return ".";
}

std::string Loader::takeReceived()
{
    std::string out;
    out.swap(received_);
    return out;
}

bool Loader::setRefuse(std::string_view list)
{
    // Filled separately so that a bad list leaves the old one in force. "3,17,3" gives two
    // entries, "3," passes as 3, and ",3" fails on its empty first item.
    std::set<long> lines;
    while (!list.empty()) {
        const auto comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        long v = 0;
        const auto [ptr, ec] = std::from_chars(item.data(), item.data() + item.size(), v);
        if (item.empty() || ec != std::errc() || ptr != item.data() + item.size() || v < 0)
            return false;
        lines.insert(v);
        list = comma == std::string_view::npos ? std::string_view() : list.substr(comma + 1);
    }
    refuse_ = std::move(lines);
    return true;
}

std::string Loader::refuseText() const
{
    std::string out;
    for (long n : refuse_)
        out += (out.empty() ? "" : ",") + std::to_string(n);
    return out;
}

}  // namespace vlogger
