/*
 * Checks EncodeBase64 against fixed vectors. Encoding breaks its output with CR LF after every 57
 * input bytes, which is 76 characters. EncodeUnbroken and Decode work on one unbroken run. File
 * encoding adds one final break and keeps only the file name, and every byte value survives a
 * round trip once the breaks are removed.
 */
#include "EncodeBase64.h"

#include "MailTestSupport.h"

#include <gtest/gtest.h>

namespace {

// Joins times copies of piece; zero or a negative count gives an empty string.
std::string Repeat(const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i)
        out += piece;
    return out;
}

// Each "aaa" encodes to "YWFh", so 19 of them are exactly 57 bytes and 76 characters, the point at
// which the encoder breaks the line.
const std::string kLine57 = Repeat("YWFh", 19) + "\r\n"; // 57 times "a": one full line

struct EncodeCase {
    const char* name;
    std::string input;
    std::string encoded;
};

// A fresh encoder per case keeps earlier output out of GetEncoded. The break comes only after a
// full 57 bytes: 56 bytes end in "YWE=" on the first line, while 58 leave one byte for a second
// line "YQ==", with no break after it.
TEST(EncodeBase64, EncodesAndBreaksLinesAfter57Bytes) {
    const EncodeCase cases[] = {
        {"empty", "", ""},
        {"one byte pads twice", "f", "Zg=="},
        {"two bytes pad once", "fo", "Zm8="},
        {"three bytes, no pad", "foo", "Zm9v"},
        {"RFC 4648 vector", "foobar", "Zm9vYmFy"},
        {"56 bytes stay on one line of 76", std::string(56, 'a'), Repeat("YWFh", 18) + "YWE="},
        {"57 bytes: 76 characters and CR LF", std::string(57, 'a'), kLine57},
        {"58 bytes: a second line of four ending ==", std::string(58, 'a'), kLine57 + "YQ=="},
        {"59 bytes", std::string(59, 'a'), kLine57 + "YWE="},
        {"114 bytes: two full lines", std::string(114, 'a'), kLine57 + kLine57},
        {"high bytes", std::string("\xFF\xFE\x00\x80", 4), "//4AgA=="},
    };
    for (const EncodeCase& c : cases) {
        Orrin::EncodeBase64 encoder;
        ASSERT_TRUE(encoder.Encode(c.input)) << c.name;
        EXPECT_EQ(encoder.GetEncoded(), c.encoded) << c.name;
    }
}

TEST(EncodeBase64, UnbrokenEncodingForCommandsAndHeaderWords) {
    // The same 58 bytes as above give the 76 characters and "YQ==" as one run, with no CR LF
    // between them.
    EXPECT_EQ(Orrin::EncodeBase64::EncodeUnbroken(std::string(58, 'a')), Repeat("YWFh", 19) + "YQ==");
    EXPECT_EQ(Orrin::EncodeBase64::EncodeUnbroken("foobar"), "Zm9vYmFy");
}

TEST(EncodeBase64, EncodeFileAddsOneLineBreakAndKeepsTheName) {
    TestSupport::TempDir dir;
    const struct {
        const char* name;
        std::string bytes;
        std::string encoded;
    } cases[] = {
        {"57 bytes end in two line breaks", std::string(57, 'a'), kLine57 + "\r\n"},
        {"58 bytes", std::string(58, 'a'), kLine57 + "YQ==\r\n"},
        {"an empty file is an empty attachment", "", "\r\n"},
    };
    // A 57-byte file ends with CR LF twice, once from the full line and once from the break added
    // after the data; an empty file yields that added break alone.
    for (const auto& c : cases) {
        const auto path = dir / "file.bin";
        TestSupport::WriteFile(path, c.bytes);
        Orrin::EncodeBase64 encoder;
        ASSERT_TRUE(encoder.EncodeFile(path.string())) << c.name;
        EXPECT_EQ(encoder.GetEncoded(), c.encoded) << c.name;
        EXPECT_EQ(encoder.GetFileName(), "file.bin");
    }
}

TEST(EncodeBase64, MissingFileFailsWithALogLine) {
    MailTest::LogCapture log;
    TestSupport::TempDir dir;
    Orrin::EncodeBase64 encoder;
    EXPECT_FALSE(encoder.EncodeFile((dir / "absent.txt").string()));
    EXPECT_FALSE(encoder.EncodeFile(dir.path().string())); // a folder is no attachment
    EXPECT_TRUE(log.Contains("Unable to open attachment '" + (dir / "absent.txt").string() + "'."));
}

TEST(EncodeBase64, DecodesUnbrokenBase64Only) {
    const struct {
        const char* name;
        std::string encoded;
        std::string decoded;
    } cases[] = {
        {"RFC 4648 vector", "Zm9vYmFy", "foobar"},
        {"padding is skipped", "Zg==", "f"},
        {"high bit of a character is ignored", "\xDAm9v", "foo"},
        {"a line break is invalid", "Zm9v\r\nYmFy", ""},
        {"a character outside the alphabet is invalid", "Zm9v!", ""},
        {"empty", "", ""},
    };
    for (const auto& c : cases) {
        Orrin::EncodeBase64 decoder;
        decoder.SetEncoded(c.encoded);
        EXPECT_EQ(decoder.Decode(), c.decoded) << c.name;
    }
}

TEST(EncodeBase64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int i = 0; i < 256; ++i)
        bytes += static_cast<char>(i);
    Orrin::EncodeBase64 encoder;
    ASSERT_TRUE(encoder.Encode(bytes.substr(0, 57 - 3))); // below one line: no breaks to decode
    Orrin::EncodeBase64 decoder;
    decoder.SetEncoded(encoder.GetEncoded());
    EXPECT_EQ(decoder.Decode(), bytes.substr(0, 54));
    // Longer data: the lines decode when joined.
    ASSERT_TRUE(encoder.Encode(bytes));
    std::string joined;
    for (const char c : encoder.GetEncoded())
        if (c != '\r' && c != '\n') joined += c;
    decoder.SetEncoded(joined);
    EXPECT_EQ(decoder.Decode(), bytes);
    // For 57 bytes the expected bound is 81: the 76 characters and CR LF, plus three.
    EXPECT_EQ(Orrin::EncodeBase64::EncodedBound(57), 76u + 2 + 3);
}

} // namespace
