// The logger's udev rule, read as udev reads it and run against the devices
// the kernel presents when a logger (or another adapter) is plugged in:
// which port the logged-in user gets, and when ftdi_sio learns the logger's id.
// (udevadm test needs a live udev and real sysfs devices; this reads the
// rule's keys the same way: match keys on the device, parent keys all on one
// device of its chain, glob patterns with '|' alternatives.)
#include <fnmatch.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Key {
    std::string name;  // ACTION, ATTRS, ...
    std::string attr;  // the part in braces
    std::string op;    // == != = += := -=
    std::string value;
};
using Rule = std::vector<Key>;

// The rule file's rules; nothing when a line does not parse.
std::optional<std::vector<Rule>> ParseRules(std::istream& in, std::string& error) {
    static const std::regex kKey(
        R"re(\s*([A-Z_]+)(?:\{([^}]*)\})?\s*(==|!=|\+=|-=|:=|=)\s*"((?:[^"\\]|\\.)*)"\s*(,|$))re");
    static const std::set<std::string> kKnown = {"ACTION",     "SUBSYSTEM", "KERNEL",  "DRIVER", "ENV", "ATTR",
                                                 "SUBSYSTEMS", "KERNELS",   "DRIVERS", "ATTRS",  "TAG", "RUN",
                                                 "MODE",       "GROUP",     "OWNER",   "SYMLINK"};
    std::vector<Rule> rules;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        Rule rule;
        std::string rest = line.substr(first);
        std::smatch m;
        while (!rest.empty()) {
            if (!std::regex_search(rest, m, kKey, std::regex_constants::match_continuous) ||
                !kKnown.count(m[1].str())) {
                error = "line " + std::to_string(number) + ": cannot read \"" + rest + "\"";
                return std::nullopt;
            }
            rule.push_back({m[1].str(), m[2].str(), m[3].str(), m[4].str()});
            rest = m.suffix().str();
        }
        rules.push_back(rule);
    }
    return rules;
}

struct Device {
    std::string subsystem;
    std::string devtype;
    std::string kernel;
    std::string driver;
    std::map<std::string, std::string> attrs;
};

struct Outcome {
    std::set<std::string> tags;
    std::map<std::string, std::string> env;
    std::vector<std::string> run;
};

bool Glob(const std::string& pattern, const std::string& text) {
    std::stringstream alternatives(pattern);
    std::string one;
    while (std::getline(alternatives, one, '|'))
        if (::fnmatch(one.c_str(), text.c_str(), 0) == 0) return true;
    return false;
}

bool Compare(const Key& key, const std::optional<std::string>& actual) {
    const bool equal = actual && Glob(key.value, *actual);
    return key.op == "==" ? equal : !equal;
}

std::optional<std::string> Attr(const Device& d, const std::string& name) {
    const auto it = d.attrs.find(name);
    if (it == d.attrs.end()) return std::nullopt;
    return it->second;
}

// What the rules do for one event; chain[0] is the device, then its parents.
Outcome Apply(const std::vector<Rule>& rules, const std::string& action, const std::vector<Device>& chain) {
    Outcome out;
    out.env["DEVTYPE"] = chain[0].devtype;
    for (const Rule& rule : rules) {
        bool matches = true;
        std::vector<const Key*> parentKeys;
        for (const Key& k : rule) {
            if (k.op != "==" && k.op != "!=") continue;
            const Device& d = chain[0];
            if (k.name == "ACTION")
                matches = matches && Compare(k, action);
            else if (k.name == "SUBSYSTEM")
                matches = matches && Compare(k, d.subsystem);
            else if (k.name == "KERNEL")
                matches = matches && Compare(k, d.kernel);
            else if (k.name == "DRIVER")
                matches = matches && Compare(k, d.driver);
            else if (k.name == "ATTR")
                matches = matches && Compare(k, Attr(d, k.attr));
            else if (k.name == "ENV") {
                const auto it = out.env.find(k.attr);
                matches = matches && Compare(k, it == out.env.end() ? std::nullopt : std::optional(it->second));
            } else if (k.name == "TAG")
                matches = matches && Compare(k, out.tags.count(k.value) ? k.value : "");
            else
                parentKeys.push_back(&k);
        }
        if (matches && !parentKeys.empty()) {
            bool onOne = false;
            for (const Device& p : chain) {
                bool all = true;
                for (const Key* k : parentKeys) {
                    if (k->name == "SUBSYSTEMS")
                        all = all && Compare(*k, p.subsystem);
                    else if (k->name == "KERNELS")
                        all = all && Compare(*k, p.kernel);
                    else if (k->name == "DRIVERS")
                        all = all && Compare(*k, p.driver);
                    else if (k->name == "ATTRS")
                        all = all && Compare(*k, Attr(p, k->attr));
                }
                onOne = onOne || all;
            }
            matches = onOne;
        }
        if (!matches) continue;
        for (const Key& k : rule) {
            if (k.op == "==" || k.op == "!=") continue;
            if (k.name == "TAG")
                out.tags.insert(k.value);
            else if (k.name == "ENV")
                out.env[k.attr] = k.value;
            else if (k.name == "RUN")
                out.run.push_back(k.value);
        }
    }
    return out;
}

// The devices of a USB serial adapter as the kernel lays them out, from its
// tty up to the USB device (ids in lower case, as sysfs shows them).
struct Adapter {
    Device usbDevice, usbInterface, usbSerialPort, tty;

    Adapter(const std::string& vendor, const std::string& product, const std::string& driver = "ftdi_sio")
        : usbDevice{"usb", "usb_device", "1-1", "usb", {{"idVendor", vendor}, {"idProduct", product}}},
          usbInterface{"usb", "usb_interface", "1-1:1.0", driver, {{"bInterfaceNumber", "00"}}},
          usbSerialPort{"usb-serial", "", "ttyUSB0", driver, {{"port_number", "0"}}},
          tty{"tty", "", "ttyUSB0", "", {{"dev", "188:0"}}} {}

    std::vector<Device> TtyChain() const { return {tty, usbSerialPort, usbInterface, usbDevice}; }
    std::vector<Device> InterfaceChain() const { return {usbInterface, usbDevice}; }
    std::vector<Device> DeviceChain() const { return {usbDevice}; }
};

const std::vector<Device> kUartChain = {{"tty", "", "ttyS0", "", {{"dev", "4:64"}}},
                                        {"platform", "", "serial8250", "serial8250", {}}};

constexpr char kNewIdCommand[] = "echo 0fe3 6002 > /sys/bus/usb-serial/drivers/ftdi_sio/new_id";

class UdevRule : public ::testing::Test {
protected:
    void SetUp() override {
        std::ifstream in(kPath);
        ASSERT_TRUE(in) << "cannot read " << kPath;
        std::string error;
        auto parsed = ParseRules(in, error);
        ASSERT_TRUE(parsed) << error;
        rules = std::move(*parsed);
        ASSERT_FALSE(rules.empty());
    }

    static bool RunsNewId(const Outcome& o) {
        for (const auto& command : o.run)
            if (command.find(kNewIdCommand) != std::string::npos) return true;
        return false;
    }

    const std::filesystem::path kPath = std::filesystem::path(ZORV_UDEV_RULE);
    std::vector<Rule> rules;
};

TEST_F(UdevRule, ComesBeforeTheSeatRulesThatGrantAccess) {
    // systemd's 73-seat-late.rules turns the uaccess tag into the user's
    // access; a tag set by a later rule file would do nothing.
    const std::string name = kPath.filename().string();
    ASSERT_TRUE(std::isdigit(static_cast<unsigned char>(name[0])) && std::isdigit(static_cast<unsigned char>(name[1])))
        << name;
    EXPECT_LT(std::stoi(name.substr(0, 2)), 73) << name;
    EXPECT_EQ(kPath.extension(), ".rules");
}

TEST_F(UdevRule, TheLoggersPortGoesToTheLoggedInUser) {
    const Adapter logger("0fe3", "6002");
    for (const char* action : {"add", "change", "bind"}) {
        SCOPED_TRACE(action);
        const Outcome o = Apply(rules, action, logger.TtyChain());
        EXPECT_EQ(o.tags, std::set<std::string>{"uaccess"});
        EXPECT_EQ(o.env.count("ID_MM_DEVICE_IGNORE") ? o.env.at("ID_MM_DEVICE_IGNORE") : "", "1")
            << "modem managers would probe the logger";
        EXPECT_TRUE(o.run.empty());
    }
    EXPECT_TRUE(Apply(rules, "remove", logger.TtyChain()).tags.empty());
}

TEST_F(UdevRule, OnlyTheLoggerAndTheGenericFtdiAdapterGetAccess) {
    struct Case {
        const char* name;
        std::vector<Device> chain;
        bool access;
    };
    const Case cases[] = {
        {"generic FTDI 0403:6001", Adapter("0403", "6001").TtyChain(), true},
        {"other FTDI 0403:6015", Adapter("0403", "6015").TtyChain(), false},
        {"logger id on another vendor", Adapter("0403", "6002").TtyChain(), false},
        {"another device of the logger's vendor", Adapter("0fe3", "6001", "cp210x").TtyChain(), false},
        {"motherboard UART", kUartChain, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = Apply(rules, "add", c.chain);
        EXPECT_EQ(o.tags.count("uaccess"), c.access ? 1u : 0u);
        EXPECT_EQ(o.env.count("ID_MM_DEVICE_IGNORE"), 0u);
        EXPECT_TRUE(o.run.empty());
    }
}

TEST_F(UdevRule, TheLoggersArrivalTeachesFtdiSioItsIdOnce) {
    const Adapter logger("0fe3", "6002");
    EXPECT_TRUE(RunsNewId(Apply(rules, "add", logger.DeviceChain())));
    const Outcome added = Apply(rules, "add", logger.DeviceChain());
    EXPECT_EQ(added.run.size(), 1u) << "one command per arrival";
    EXPECT_TRUE(added.tags.empty());

    // Not for the USB interface (its parent carries the ids), nor on removal,
    // nor for other devices.
    EXPECT_TRUE(Apply(rules, "add", logger.InterfaceChain()).run.empty());
    EXPECT_TRUE(Apply(rules, "remove", logger.DeviceChain()).run.empty());
    EXPECT_TRUE(Apply(rules, "add", Adapter("0403", "6001").DeviceChain()).run.empty());
    EXPECT_TRUE(Apply(rules, "add", Adapter("0fe3", "6003").DeviceChain()).run.empty());
}

TEST(UdevRuleReader, RefusesWhatUdevWouldNotRead) {
    // The reader itself: a misspelt key or a missing quote fails, so that
    // the rule file's test cannot pass on a file udev would reject.
    for (const char* text : {"SUBSYSTEM==\"tty\", ATRS{idVendor}==\"0fe3\"\n", "SUBSYSTEM==\"tty, TAG+=\"uaccess\"\n",
                             "SUBSYSTEM==\"tty\" TAG+=\"uaccess\"\n"}) {
        std::istringstream in(text);
        std::string error;
        EXPECT_FALSE(ParseRules(in, error)) << text;
    }
    std::istringstream good("# comment\n\nSUBSYSTEM==\"tty\", ATTRS{idVendor}==\"0fe3\", TAG+=\"uaccess\"\n");
    std::string error;
    const auto rules = ParseRules(good, error);
    ASSERT_TRUE(rules) << error;
    ASSERT_EQ(rules->size(), 1u);
    EXPECT_EQ((*rules)[0].size(), 3u);
}

}  // namespace
