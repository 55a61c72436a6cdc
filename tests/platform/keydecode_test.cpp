/*
 * Checks how the bytes a terminal sends are turned into keys, one decode_key call at a time. Most
 * tests are tables whose rows go through expectdecodes, which decodes the front of the input once
 * and compares the kind, the key and the number of bytes used up. The decoder gets its context as
 * arguments: whether more bytes may still come, and whether the key before was a carriage return.
 * The last test uses decodeall, which feeds the rest of the input and that context back in until
 * nothing is left, as a caller has to.
 */
#include "platform/console/keydecode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/console/console.h"

using namespace tandrel::platform;

namespace {

// One call and its expected result. code and extended count only for a Key, and used counts for
// everything but NeedMore, so the zeros in the other rows are fillers.
struct DecodeCase {
    std::string bytes;
    KeyDecode::Kind kind;
    int code;
    bool extended;
    std::size_t used;
    // True says that no more bytes are coming, so an unfinished sequence has to be decided now and
    // cannot be waited for.
    bool settled = false;
    // True says that the key before was a carriage return, which makes a line feed at the front
    // the second half of one Enter.
    bool after_cr = false;
};

constexpr auto Key = KeyDecode::Key;
constexpr auto More = KeyDecode::NeedMore;
constexpr auto Drop = KeyDecode::Drop;

void expectdecodes(const std::vector<DecodeCase>& cases) {
    for (const DecodeCase& c : cases) {
        // PrintToString writes control bytes as escapes, so a failure shows the sequence and does
        // not send it to the terminal.
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        KeyDecode got = decode_key(c.bytes, c.settled, c.after_cr);
        EXPECT_EQ(got.kind, c.kind);
        if (c.kind == Key) {
            EXPECT_EQ(got.code, c.code);
            EXPECT_EQ(got.extended, c.extended);
        }
        if (c.kind != More) {
            EXPECT_EQ(got.used, c.used);
        }
    }
}

// One byte makes one key. 0xF8 must come out as 248, not as the -8 of a signed char, and the two
// bytes of a UTF-8 letter are two keys. "\r\n" uses up only the "\r"; the "\n" is dropped by the
// next call if after_cr is set. The zero byte is built with std::string(1, '\0'), because a
// literal would end there.
TEST(KeyDecode, PlainBytes) {
    expectdecodes({
        {"a", Key, 'a', false, 1},
        {"ab", Key, 'a', false, 1},
        {"1", Key, '1', false, 1},
        {" ", Key, ' ', false, 1},
        {"\t", Key, 9, false, 1},
        {"\xF8", Key, 248, false, 1},
        {"\xC3\xA9", Key, 0xC3, false, 1},
        {"\r", Key, KeyEnter, false, 1},
        {"\n", Key, KeyEnter, false, 1},
        {"\r\n", Key, KeyEnter, false, 1},
        {"\n", Drop, 0, false, 1, false, true},
        {"\nx", Drop, 0, false, 1, false, true},
        {"\r", Key, KeyEnter, false, 1, false, true},
        {"x", Key, 'x', false, 1, false, true},
        {"\x7f", Key, KeyBackspace, false, 1},
        {"\b", Key, KeyBackspace, false, 1},
        {std::string(1, '\0') + "a", Drop, 0, false, 1},
    });
}

// The break is taken from the front like a key, and what follows stays in the input. The literal
// is in two parts because "abc" would otherwise be read as more hex digits of the escape.
TEST(KeyDecode, CtrlCIsTheBreak) {
    expectdecodes({
        {"\x03", KeyDecode::Break, 0, false, 1},
        {"\x03"
         "abc",
         KeyDecode::Break, 0, false, 1},
    });
}

// ESC is both a key and the start of the longer sequences, so alone it gives NeedMore until
// settled is true. An unfinished sequence that is settled uses up only the ESC, 1 byte, and leaves
// the rest to be decoded as ordinary keys. A following byte that starts no sequence decides at
// once, even unsettled.
TEST(KeyDecode, EscapeAlone) {
    expectdecodes({
        {"\x1b", More, 0, false, 0},
        {"\x1b", Key, KeyEsc, false, 1, true},
        {"\x1b"
         "x",
         Key, KeyEsc, false, 1},
        {"\x1b"
         "1",
         Key, KeyEsc, false, 1},
        {"\x1b\r", Key, KeyEsc, false, 1},
        {"\x1b\x1b[A", Key, KeyEsc, false, 1},
        // The start of a sequence with nothing more to come: ESC, then keys.
        {"\x1b[", More, 0, false, 0},
        {"\x1b[", Key, KeyEsc, false, 1, true},
        {"\x1bO", More, 0, false, 0},
        {"\x1bO", Key, KeyEsc, false, 1, true},
        {"\x1b[1;5", More, 0, false, 0},
        {"\x1b[1;5", Key, KeyEsc, false, 1, true},
        {"\x1b[12", More, 0, false, 0},
        {"\x1b[[", More, 0, false, 0},
        {"\x1b[[", Key, KeyEsc, false, 1, true},
    });
}

// Terminals send different sequences for the same key, and each form must give the same scan code;
// Home has four here. used counts the ESC too, so "\x1b[1~" is 4 bytes.
TEST(KeyDecode, CursorAndEditingKeys) {
    expectdecodes({
        {"\x1b[A", Key, ScanUp, true, 3},
        {"\x1b[B", Key, ScanDown, true, 3},
        {"\x1b[C", Key, ScanRight, true, 3},
        {"\x1b[D", Key, ScanLeft, true, 3},
        {"\x1bOA", Key, ScanUp, true, 3},
        {"\x1bOD", Key, ScanLeft, true, 3},
        {"\x1b[H", Key, ScanHome, true, 3},
        {"\x1b[1~", Key, ScanHome, true, 4},
        {"\x1b[7~", Key, ScanHome, true, 4},
        {"\x1bOH", Key, ScanHome, true, 3},
        {"\x1b[F", Key, ScanEnd, true, 3},
        {"\x1b[4~", Key, ScanEnd, true, 4},
        {"\x1b[8~", Key, ScanEnd, true, 4},
        {"\x1bOF", Key, ScanEnd, true, 3},
        {"\x1b[5~", Key, ScanPgUp, true, 4},
        {"\x1b[6~", Key, ScanPgDn, true, 4},
        {"\x1b[2~", Key, ScanInsert, true, 4},
        {"\x1b[3~", Key, ScanDelete, true, 4},
    });
}

// The codes run on from 59 although the numbers in the sequences have gaps: 15 gives 63 and 17
// gives 64, 21 gives 68 and 23 gives ScanF11. A decoder that only subtracts a constant would go
// wrong after each gap.
TEST(KeyDecode, FunctionKeys) {
    expectdecodes({
        {"\x1bOP", Key, 59, true, 3},        {"\x1bOQ", Key, 60, true, 3},
        {"\x1bOR", Key, 61, true, 3},        {"\x1bOS", Key, 62, true, 3},
        {"\x1b[11~", Key, 59, true, 5},      {"\x1b[12~", Key, 60, true, 5},
        {"\x1b[13~", Key, 61, true, 5},      {"\x1b[14~", Key, 62, true, 5},
        {"\x1b[[A", Key, 59, true, 4},       {"\x1b[[B", Key, 60, true, 4},
        {"\x1b[[C", Key, 61, true, 4},       {"\x1b[[D", Key, 62, true, 4},
        {"\x1b[[E", Key, 63, true, 4},       {"\x1b[15~", Key, 63, true, 5},
        {"\x1b[17~", Key, 64, true, 5},      {"\x1b[18~", Key, 65, true, 5},
        {"\x1b[19~", Key, 66, true, 5},      {"\x1b[20~", Key, 67, true, 5},
        {"\x1b[21~", Key, 68, true, 5},      {"\x1b[23~", Key, ScanF11, true, 5},
        {"\x1b[24~", Key, ScanF12, true, 5},
    });
}

// The number for the modifier is read over but still counts as used: "\x1b[1;5A" is Up with 6
// bytes. Were it left in the input, its digits would turn up as typed keys.
TEST(KeyDecode, ModifiersGiveTheSameKey) {
    expectdecodes({
        {"\x1b[1;5A", Key, ScanUp, true, 6},
        {"\x1b[1;2B", Key, ScanDown, true, 6},
        {"\x1b[1;3H", Key, ScanHome, true, 6},
        {"\x1b[3;5~", Key, ScanDelete, true, 6},
        {"\x1b[6;2~", Key, ScanPgDn, true, 6},
        {"\x1b[15;2~", Key, 63, true, 7},
        {"\x1b[24;5~", Key, ScanF12, true, 7},
        {"\x1b[1;2P", Key, 59, true, 6},
        {"\x1bO5S", Key, 62, true, 4},
    });
}

// A sequence without a key goes up to its final byte: "\x1b[2;3;4;5;6X" is 12 bytes and the "y"
// stays. The last row has no final byte and is not settled, yet its 42 bytes are dropped, so an
// endless run of digits cannot keep the decoder waiting.
TEST(KeyDecode, UnknownSequencesAreDroppedWhole) {
    expectdecodes({
        {"\x1b[Z", Drop, 0, false, 3},
        {"\x1b[Zab", Drop, 0, false, 3},
        {"\x1b[99~x", Drop, 0, false, 5},
        {"\x1b[16~x", Drop, 0, false, 5},
        {"\x1b[2;3;4;5;6Xy", Drop, 0, false, 12},
        {"\x1b[<0;10;5Mq", Drop, 0, false, 10},
        {"\x1b[?1;2cq", Drop, 0, false, 7},
        {"\x1b[1 qz", Drop, 0, false, 5},
        {"\x1bOMx", Drop, 0, false, 3},
        {"\x1b[[Zx", Drop, 0, false, 4},
        // Broken off by a byte that cannot belong to it: that byte is kept.
        {"\x1b[1\r", Drop, 0, false, 3},
        {"\x1b[\x03", Drop, 0, false, 2},
        {"\x1bO\x7f", Drop, 0, false, 2},
        {"\x1b[" + std::string(40, '1'), Drop, 0, false, 42},
    });
}

TEST(KeyDecode, NeverEatsTheFollowingKeys) {
    expectdecodes({
        {"\x1b[A\x1b[B", Key, ScanUp, true, 3},
        {"\x1bOPq", Key, 59, true, 3},
        {"\x1b[5~\r", Key, ScanPgUp, true, 4},
        {"\x1b[[Ax", Key, 59, true, 4},
    });
}

/// A whole input decoded key by key, as the console reads it.
std::vector<int> decodeall(std::string input) {
    std::vector<int> keys;
    bool after_cr = false;
    while (!input.empty()) {
        // The whole input is at hand, so settled is true and no call may answer NeedMore. Each
        // call has to use up at least one byte, or this loop would not end.
        KeyDecode d = decode_key(input, true, after_cr);
        // Looks at the front byte, so it must come before the erase. It is set anew for each key,
        // so only the first "\n" after a "\r" is dropped.
        after_cr = d.kind == KeyDecode::Key && input.front() == '\r';
        input.erase(0, d.used);
        if (d.kind == KeyDecode::Key) {
            // The sign keeps the two kinds of code apart in one list, as a scan code may equal a
            // character: 59 is both F1 and the semicolon.
            keys.push_back(d.extended ? -d.code : d.code);
        }
    }
    return keys;
}

// "\r\r\n\n" gives three Enters: each "\r" is one, the first "\n" belongs to the second "\r", and
// the last "\n" stands alone. "\x1b[" gives ESC and then "[", as the bracket left behind by the
// settled ESC is decoded as a key of its own.
TEST(KeyDecode, InputsDecodeIntoKeys) {
    struct Case {
        std::string input;
        std::vector<int> keys;  // negative: an extended key's scan code
    };
    std::vector<Case> cases = {
        {"ab\r\ncd\n", {'a', 'b', 13, 'c', 'd', 13}},
        {"\r\r\n\n", {13, 13, 13}},
        {"\x1b[Zq\x1b[A", {'q', -ScanUp}},
        {"\x1b[99;1~\x1b", {27}},
        {"\x1b[", {27, '['}},
        {"x\x1b"
         "y",
         {'x', 27, 'y'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.input));
        EXPECT_EQ(decodeall(c.input), c.keys);
    }
}

}  // namespace
