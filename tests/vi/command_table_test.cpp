// The command table: a row for every key vi mode knows and for no other, the operators' motion and
// whole-line columns as vi mode's documents list them, and no key marked unchanging that changes text.

#include <gtest/gtest.h>

#include <string>

#include "vi/command_table.h"
#include "vi/vi_harness.h"

namespace qdx {
namespace {

using vi::CommandRow;

constexpr char ctrl(char letter) {
    return static_cast<char>(letter - 'A' + 1);
}

// The keys, sorted, whose rows carry `flag` (all rows for 0).
std::string keysWith(uint16_t flag) {
    std::string keys;
    for (const CommandRow* r = vi::commandsBegin(); r != vi::commandsEnd(); ++r)
        if (flag == 0 || (r->flags & flag)) keys += r->key;
    std::sort(keys.begin(), keys.end());
    return keys;
}

std::string sorted(std::string keys) {
    std::sort(keys.begin(), keys.end());
    return keys;
}

TEST(CommandTable, OneRowForEveryKeyAndNoOther) {
    const std::string keys = std::string("0123456789\".dcy<>hl jk(&+-^$|GwbeWBE[]fFtT;,HML%m'`/?nNz") +
                             "iaIAoOxXDCSsYpPJ~ruU" + ctrl('H') + ctrl('J') + ctrl('N') + ctrl('P') +
                             ctrl('M') + ctrl('F') + ctrl('B') + ctrl('D') + ctrl('U') + ctrl('E') +
                             ctrl('Y');
    EXPECT_EQ(keysWith(0), sorted(keys));
    for (int c = 0; c < 256; ++c) {
        const char key = static_cast<char>(c);
        EXPECT_EQ(vi::commandFor(key) != nullptr, keys.find(key) != std::string::npos) << c;
    }
}

TEST(CommandTable, TheOperatorsColumns) {
    const std::string motions = std::string(" $%&'(+,-/;?BEFGHLMNTW[]^`befhjklntw|0") + ctrl('H') +
                                ctrl('J') + ctrl('M') + ctrl('N') + ctrl('P');
    EXPECT_EQ(keysWith(vi::operatorMotion), sorted(motions));
    const std::string wholeLines =
        std::string("&'(+-<>GHLM[]`cdjky") + ctrl('J') + ctrl('M') + ctrl('N') + ctrl('P');
    EXPECT_EQ(keysWith(vi::wholeLine), sorted(wholeLines));
}

TEST(CommandTable, KeysMarkedUnchangingLeaveTheText) {
    const char* text = "  one two\n\tthree (four)\n|five six\nseven";
    for (const CommandRow* r = vi::commandsBegin(); r != vi::commandsEnd(); ++r) {
        if (r->flags & vi::changesText) continue;
        // A command that waits gets a key to take; an operator a motion.
        for (const char* after : {"", "a", "j", "l", "k"}) {
            std::string keys(1, r->key);
            keys += after;
            SCOPED_TRACE(keys);
            test::ViHarness h(text);
            h.press(keys);
            h.press("<Esc>");
            EXPECT_EQ(h.lines(),
                      (std::vector<std::string>{"  one two", "\tthree (four)", "five six", "seven"}));
        }
    }
}

}  // namespace
}  // namespace qdx
