/*
 * Loggers write into a capturing sink that stores each finished line in a global vector, and the
 * tests compare those lines with the exact text expected. The sink and the preference values are
 * shared by the whole process, so the fixture resets both around each of its tests. A logger takes
 * its level and short name at first use, so a test sets preference values before it logs. The last
 * two tests use no fixture; the one for the default sink selects that sink itself and captures
 * stderr.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "Elements/Logging.h"
#include "Elements/LoggingPrefs.h"

namespace {

// Global because the sink is handed nothing but the line, so it has no other way to reach the
// running test.
std::vector<std::string> gLines;
void captureLine(const char* line) { gLines.emplace_back(line); }

class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        gLines.clear();
        Hollin::clearLoggingPrefValues();
        Hollin::setLogSink(captureLine);
    }
    void TearDown() override {
        // A null sink selects the default one, which writes to stderr. Without this, later tests
        // would still log into gLines.
        Hollin::setLogSink(nullptr);
        // A "default" level left behind would change loggers in later tests that count on their
        // compiled level.
        Hollin::clearLoggingPrefValues();
    }
};

// Which of debug, info, warning, error a logger prints, as "DIWE" letters.
std::string printedLevels(Hollin::Logging& logger) {
    gLines.clear();
    logger.debug("d");
    logger.info("i");
    logger.warn("w");
    logger.error("e");
    std::string letters;
    // A line starts with its level's name, so "ERROR [..." gives E. The calls above go from lowest
    // to highest level, which fixes the order of the letters.
    for (const std::string& line : gLines) letters += line[0];
    return letters;
}

}  // namespace

// A sub name is taken whole, dots included. Without one, the part after the name's last dot
// counts, unless it is short: "x.abcde" gives "abcde", while "a.b" and "Basics.cpp" stay whole.
TEST_F(LoggingTest, ShortNamesFollowTheLastDotRule) {
    struct Case {
        const char* name;
        const char* subName;
        const char* shortName;
    } cases[] = {
        {"code", "Prefs.cpp", "Prefs.cpp"},
        {"code", "VertexBuffer.cpp", "VertexBuffer.cpp"},
        {"code", "GDI.mm", "GDI.mm"},
        {"code", "stubs.c", "stubs.c"},
        {"CardSettings", "info", "info"},
        {"net.vastmark.tolvane2.assert", nullptr, "assert"},
        {"Basics.cpp", nullptr, "Basics.cpp"},  // only a file name: the whole name
        {"memHashingWatcher", nullptr, "memHashingWatcher"},
        {"a.b", nullptr, "a.b"},
        {"x.abcde", nullptr, "abcde"},
    };
    for (const Case& c : cases) {
        Hollin::Logging logger(c.name, c.subName, Hollin::Logging::kError);
        // Logging comes before getShortName because the short name is empty until the first use.
        logger.error("hello %d", 7);
        ASSERT_EQ(gLines.size(), 1u) << c.name;
        EXPECT_EQ(logger.getShortName(), c.shortName) << c.name;
        EXPECT_EQ(gLines[0], std::string("ERROR [") + c.shortName + "] hello 7");
        gLines.clear();
    }
}

// Values outside 1 to 4 silence the logger. They do not fall back to the compiled kError, which
// would print "E".
TEST_F(LoggingTest, ConfiguredLevelEnablesThatLevelAndAbove) {
    struct Case {
        int level;
        const char* printed;
    } cases[] = {
        {1, "DIWE"}, {2, "IWE"}, {3, "WE"}, {4, "E"}, {5, ""}, {0, ""}, {-1, ""}, {6, ""},
    };
    for (const Case& c : cases) {
        Hollin::setLoggingPrefValue("Levels.cpp", c.level);
        // Each round needs a new logger, since one that has been used keeps its level.
        Hollin::Logging logger("code", "Levels.cpp", Hollin::Logging::kError);
        EXPECT_EQ(printedLevels(logger), c.printed) << "level " << c.level;
    }
}

TEST_F(LoggingTest, OwnKeyOverridesSectionDefaultWhichOverridesCompiledDefault) {
    Hollin::Logging plain("code", "Plain.cpp", Hollin::Logging::kError);
    Hollin::Logging card("CardSettings", "info", Hollin::Logging::kInfo);
    // Both loggers are used before any preference is set, so these are the compiled levels.
    EXPECT_EQ(printedLevels(plain), "E");
    EXPECT_EQ(printedLevels(card), "IWE");

    Hollin::setLoggingPrefValue("default", 1);
    Hollin::setLoggingPrefValue("Quiet.cpp", 0);
    Hollin::Logging chatty("code", "Chatty.cpp", Hollin::Logging::kError);
    Hollin::Logging quiet("code", "Quiet.cpp", Hollin::Logging::kError);
    EXPECT_EQ(printedLevels(chatty), "DIWE");
    // The logger's own 0 beats the section's 1, so an explicit "off" is not treated as a missing
    // value.
    EXPECT_EQ(printedLevels(quiet), "");

    // Levels are fixed by the first use.
    Hollin::setLoggingPrefValue("Chatty.cpp", 4);
    // Had the new value 4 been read, only "E" would be left.
    EXPECT_EQ(printedLevels(chatty), "DIWE");
}

TEST_F(LoggingTest, SetupReadsThePreferencesOnlyOnFirstUse) {
    Hollin::Logging logger("code", "Late.cpp", Hollin::Logging::kError);
    EXPECT_TRUE(logger.getShortName().empty());  // nothing read at construction
    Hollin::setLoggingPrefValue("Late.cpp", 1);
    EXPECT_EQ(printedLevels(logger), "DIWE");
}

// The limit covers the message alone; the "ERROR [Long.cpp] " prefix comes on top of the 3999
// characters.
TEST_F(LoggingTest, LongTextIsCutTo3999Characters) {
    std::string longText(5000, 'x');
    Hollin::Logging logger("code", "Long.cpp", Hollin::Logging::kError);
    logger.error("%s", longText.c_str());
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0], "ERROR [Long.cpp] " + std::string(3999, 'x'));
}

// Lines that quote file contents never carry raw control or non-text bytes
// to the terminal; readable text, UTF-8 included, is kept as it is.
TEST_F(LoggingTest, ControlAndNonTextBytesAreShownEscaped) {
    struct Case {
        std::string quoted;
        std::string shown;
    };
    // Tab, CR and LF get their short escapes, other bytes \x and two upper-case hex digits. A lone
    // E9 is no valid UTF-8 and is escaped, while C3 A9 is a whole character and stays. E2 82 lacks
    // its third byte, so both bytes are escaped.
    const Case cases[] = {
        {"plain; text", "plain; text"},
        {"bell\x07 escape\x1b[2J end", "bell\\x07 escape\\x1B[2J end"},
        {"tab\tcr\rlf\ninside", "tab\\tcr\\rlf\\ninside"},
        {"Windows-1252 \xE9t\xE9 and DEL\x7f", "Windows-1252 \\xE9t\\xE9 and DEL\\x7F"},
        {"UTF-8 \xC3\xA9t\xC3\xA9", "UTF-8 \xC3\xA9t\xC3\xA9"},
        {"cut UTF-8 \xE2\x82", "cut UTF-8 \\xE2\\x82"},
    };
    Hollin::Logging logger("code", "Quote.cpp", Hollin::Logging::kError);
    for (const Case& c : cases) {
        gLines.clear();
        // The closing quote keeps a case's last byte from being the end of the message, where a
        // line end would be dropped.
        logger.error("row \"%s\"", c.quoted.c_str());
        ASSERT_EQ(gLines.size(), 1u);
        EXPECT_EQ(gLines[0], "ERROR [Quote.cpp] row \"" + c.shown + "\"");
    }
    // A line end that closes the text is the line's own end.
    gLines.clear();
    logger.error("got a parsing error at line %d\r\n", 7);
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0], "ERROR [Quote.cpp] got a parsing error at line 7");
}

TEST_F(LoggingTest, AssertionLogsExpressionBaseNameAndLineAndReturns) {
    // Used as a format, %s and %n would reach for arguments that were not passed.
    HX_assert_failed("pFile != 0 && \"%s%n\"", "/home/dev/src/WindowsSources/foundation/Start.cpp",
                     1234u);
    ASSERT_EQ(gLines.size(), 1u);
    // The expression is data, never a format.
    EXPECT_EQ(gLines[0], "ERROR [assert] pFile != 0 && \"%s%n\" (Start.cpp:1234)");
}

TEST_F(LoggingTest, ExceptionFormNamesTypeAndText) {
    Hollin::osExcept failure("create target dictionary", 0, "Prefs.cpp", 233);
    EXPECT_STREQ(failure.what(), "create target dictionary (0) Prefs.cpp:233");
    // Without a file name, the text ends after the code.
    EXPECT_STREQ(Hollin::osExcept("no file", 5).what(), "no file (5)");

    Hollin::Logging logger("code", "Prefs.cpp", Hollin::Logging::kError);
    ASSERT_TRUE(logger.isEnabled(Hollin::Logging::kError));
    logger.message("ERROR", failure);
    ASSERT_EQ(gLines.size(), 1u);
    EXPECT_EQ(gLines[0], "ERROR [Prefs.cpp] Hollin::osExcept:create target dictionary (0) Prefs.cpp:233");
}

TEST_F(LoggingTest, ThrowMacroNamesThisFile) {
    try {
        HX_THROW_OS("boom", 12);
        FAIL();
    } catch (const Hollin::osExcept& e) {
        EXPECT_STREQ(e.file, "test_logging.cpp");
        EXPECT_EQ(e.code, 12u);
        // Only the start is compared, so the line number after the colon may change as this file
        // is edited.
        EXPECT_EQ(std::string(e.what()).rfind("boom (12) test_logging.cpp:", 0), 0u);
    }
}

TEST(SourceFileBaseName, TakesThePartAfterTheLastSlash) {
    EXPECT_STREQ(Hollin::sourceFileBaseName("/a/b/c.cpp"), "c.cpp");
    EXPECT_STREQ(Hollin::sourceFileBaseName("c.cpp"), "c.cpp");
    EXPECT_STREQ(Hollin::sourceFileBaseName("dir/"), "");
}

TEST(SystemLog, DefaultSinkWritesTimeStampedLineToStderr) {
    Hollin::setLogSink(nullptr);
    testing::internal::CaptureStderr();
    Hollin::writeSystemLog("INFO [x] hello");
    // The capture ends before the check, so stderr is back in place when a failure is reported.
    std::string err = testing::internal::GetCapturedStderr();
    // "YYYY-MM-DD HH:MM:SS.mmm vt2[pid] INFO [x] hello\n"
    EXPECT_TRUE(std::regex_match(
        err, std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{3} "
                        "vt2\\[[0-9]+\\] INFO \\[x\\] hello\n")))
        << err;
}
