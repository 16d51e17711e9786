// Preferences by section and key, the defaults file, and the card settings.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "Elements/LoggingPrefs.h"
#include "Elements/Paths.h"
#include "Elements/Prefs.h"
#include "ShellTestSupport.h"

using Hollin::Prefs;

namespace {

const char* kDefaults = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>logging</key><dict><key>default</key><string>3</string><key>Special.cpp</key><string>1</string></dict>
  <key>colours</key><dict><key>long</key><string>abcdefghijklmnopqrstuvwxy</string><key>number</key><integer>5</integer></dict>
  <key>CardSettings#mesa</key><dict><key>GL_EXT_texture_rectangle</key><string>-1</string><key>GL_ARB_forced_on</key><string>1</string></dict>
  <key>dataDirs</key><array><string>Scenarios/Save Games</string><string>Logs</string></array>
</dict></plist>
)";

struct PrefsTest : ::testing::Test {
  void SetUp() override {
    std::string home = shelltest::uniqueTempPath("prefs_test_home");
    setenv("XDG_CONFIG_HOME", home.c_str(), 1);
    std::remove(Prefs::storePath().c_str());
    defaultsFile = shelltest::uniqueTempPath("prefs_test_defaults.plist");
    shelltest::writeFile(defaultsFile, kDefaults);
  }
  std::string defaultsFile;
};

TEST_F(PrefsTest, ReadsUserValueThenDefaultsThenCallersDefault) {
  Prefs prefs;
  prefs.setDefaultsFilename(defaultsFile.c_str());
  int level = 0;
  EXPECT_TRUE(prefs.get("logging", "default", &level, 4, true));  // from the defaults file: 1
  EXPECT_EQ(level, 3);
  EXPECT_TRUE(prefs.get("logging", "default", &level, 4, false));  // defaults not consulted
  EXPECT_EQ(level, 4);
  EXPECT_TRUE(prefs.get("nowhere", "nothing", &level, -7, true));
  EXPECT_EQ(level, -7);
  float f = 0;
  EXPECT_TRUE(prefs.get("nowhere", "nothing", &f, 2.5f, true));
  EXPECT_FLOAT_EQ(f, 2.5f);
  // A value that is not text is not taken.
  EXPECT_TRUE(prefs.get("colours", "number", &level, 9, true));
  EXPECT_EQ(level, 9);

  ASSERT_TRUE(prefs.set("logging", "default", "1"));
  EXPECT_FALSE(prefs.get("logging", "default", &level, 4, true));  // 0: the user's value
  EXPECT_EQ(level, 1);
  std::string text;
  EXPECT_TRUE(prefs.get("colours", "missing", &text, std::string("fallback"), true));
  EXPECT_EQ(text, "fallback");
}

TEST_F(PrefsTest, LongValuesAreCutButTheirLengthIsReported) {
  Prefs prefs;
  prefs.setDefaultsFilename(defaultsFile.c_str());
  char buffer[20];
  memset(buffer, 'Z', sizeof(buffer));
  int length = sizeof(buffer);
  EXPECT_TRUE(prefs.get("colours", "long", buffer, &length, "d", true));
  EXPECT_STREQ(buffer, "abcdefghijklmnopqrs");  // 19 characters and the terminator
  EXPECT_EQ(length, 25);
  // A missing key without default text leaves buffer and length alone.
  strcpy(buffer, "kept");
  length = sizeof(buffer);
  EXPECT_TRUE(prefs.get("colours", "absent", buffer, &length, nullptr, true));
  EXPECT_STREQ(buffer, "kept");
  EXPECT_EQ(length, 20);
  // With one, it is copied cut as well.
  length = 4;
  EXPECT_TRUE(prefs.get("colours", "absent", buffer, &length, "default text", true));
  EXPECT_STREQ(buffer, "def");
  EXPECT_EQ(length, 12);
}

TEST_F(PrefsTest, SetValuesSurviveARestart) {
  {
    Prefs prefs;
    ASSERT_TRUE(prefs.set("RegUser", "Player", "Ansgar"));
    ASSERT_TRUE(prefs.set("RegUser", "Volume", "80"));
  }
  Prefs again;
  std::string name;
  EXPECT_FALSE(again.get("RegUser", "Player", &name, std::string(), true));
  EXPECT_EQ(name, "Ansgar");
  int volume = 0;
  EXPECT_FALSE(again.get("RegUser", "Volume", &volume, 0, true));
  EXPECT_EQ(volume, 80);
}

TEST_F(PrefsTest, UnwritableStoreIsReportedAndRefused) {
  shelltest::writeFile(shelltest::uniqueTempPath("prefs_blocker"), "a file, not a folder");
  setenv("XDG_CONFIG_HOME", (shelltest::uniqueTempPath("prefs_blocker")).c_str(), 1);
  shelltest::LogCapture capture;
  Prefs prefs;
  EXPECT_FALSE(prefs.set("logging", "default", "1"));
  EXPECT_TRUE(capture.contains("ERROR [Prefs.cpp]"));
  // The system's reason, not only that it failed.
  EXPECT_TRUE(capture.contains("Could not write the preferences to " + Prefs::storePath() + ": Not a directory"));
}

TEST_F(PrefsTest, DefaultsArrayAndLoggingReaderHook) {
  Hollin::thePrefs().setDefaultsFilename(defaultsFile.c_str());
  EXPECT_EQ(Hollin::thePrefs().defaultsArray("dataDirs"), (std::vector<std::string>{"Scenarios/Save Games", "Logs"}));
  EXPECT_TRUE(Hollin::thePrefs().defaultsArray("logging").empty());
  Hollin::installPrefsLoggingReader();
  EXPECT_EQ(Hollin::loggingPrefInt("default", 4), 3);
  EXPECT_EQ(Hollin::loggingPrefInt("Special.cpp", 4), 1);
  EXPECT_EQ(Hollin::loggingPrefInt("Other.cpp", 2), 2);
  Hollin::setLoggingPrefReader(nullptr);
  Hollin::thePrefs().setDefaultsFilename((std::string(Hollin::resourcesPath()) + "defaults.plist").c_str());
}

TEST_F(PrefsTest, CardSettingsSectionFromTheDriverWord) {
  EXPECT_EQ(Hollin::CardSettings::sectionForVersion("2.1 Mesa 22.3.6"), "CardSettings#mesa");
  EXPECT_EQ(Hollin::CardSettings::sectionForVersion("4.6.0 NVIDIA 525.60"), "CardSettings#nvidia");
  EXPECT_EQ(Hollin::CardSettings::sectionForVersion("1.2 \t\r\nATI-1.4"), "CardSettings#ati");
  EXPECT_EQ(Hollin::CardSettings::sectionForVersion("2.1.0 22"), "CardSettings#");
  Hollin::CardSettings card;
  EXPECT_EQ(card.section, "CardSettings#default");
  EXPECT_FALSE(card._checkExtension("GL_EXT_texture_rectangle"));  // no context yet
  Hollin::thePrefs().setDefaultsFilename(defaultsFile.c_str());
  card.setVersionText("2.1 Mesa 22.3.6");
  EXPECT_EQ(card.getRaw("GL_EXT_texture_rectangle"), -1);
  EXPECT_EQ(card.getRaw("GL_APPLE_texture_range"), 0);
  EXPECT_TRUE(card._checkExtension("GL_ARB_forced_on"));  // 1 in the defaults, no list needed
  card.extensions = "GL_ARB_multitexture GL_EXT_texture_rectangle GL_EXT_texture_compression_s3tc";
  EXPECT_FALSE(card._checkExtension("GL_EXT_texture_rectangle"));  // switched off for this driver
  EXPECT_TRUE(card._checkExtension("GL_EXT_texture_compression_s3tc"));
  EXPECT_FALSE(card._checkExtension("GL_ARB_multi"));  // whole names only
  Hollin::thePrefs().setDefaultsFilename((std::string(Hollin::resourcesPath()) + "defaults.plist").c_str());
}

}  // namespace

namespace {

// A binary property list of `levels` arrays, each holding the next; the
// innermost is empty. Four-byte offsets and object references.
std::string deepBinaryPlist(uint32_t levels) {
  auto put32 = [](std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
  };
  std::string body = "bplist00";
  body.reserve(8 + 9 * size_t(levels) + 32);
  for (uint32_t i = 0; i + 1 < levels; ++i) {
    body += '\xA1';
    put32(body, i + 1);
  }
  body += '\xA0';
  const uint64_t table = body.size();
  for (uint32_t i = 0; i < levels; ++i) put32(body, 8 + 5 * i);
  std::string trailer(32, '\0');
  trailer[6] = 4;  // offset size
  trailer[7] = 4;  // object reference size
  auto put64 = [&](int at, uint64_t v) {
    for (int k = 7; k >= 0; --k, v >>= 8) trailer[at + k] = static_cast<char>(v & 0xFF);
  };
  put64(8, levels);
  put64(16, 0);
  put64(24, table);
  return body + trailer;
}

// A preferences file nested a million levels deep (or deep though small, in
// either form, or no property list at all) is refused before the
// property-list library sees it: the defaults are used, the file is left as
// it is, and the program goes on. The reading runs in a child process, so a
// regression fails this test instead of crashing the run.
TEST_F(PrefsTest, DeeplyNestedOrHugePreferencesAreRefusedAndLeftAlone) {
  const std::string head = "<?xml version=\"1.0\"?><plist version=\"1.0\">";
  std::string deepXml = head;
  deepXml.reserve(head.size() + 7 * 1000000);
  for (int i = 0; i < 1000000; ++i) deepXml.append("<array>", 7);
  struct Case {
    const char* what;
    std::string body;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a million nested arrays", deepXml, "larger than"},
      {"deep but small", deepXml.substr(0, head.size() + 7 * 40), "nested deeper than 32 levels"},
      {"deep binary", deepBinaryPlist(100000), "nested deeper than 32 levels"},
      {"not a property list", "garbage \x01\x02", "not a property list"},
  };
  const std::string store = Prefs::storePath();
  Hollin::CreatePathIfNeeded(store.substr(0, store.rfind('/')).c_str());
  EXPECT_EXIT(
      {
        int code = 0;
        for (size_t i = 0; i < cases.size() && code == 0; ++i) {
          shelltest::writeFile(store, cases[i].body);
          shelltest::LogCapture capture;
          {
            Prefs prefs;
            prefs.setDefaultsFilename(defaultsFile.c_str());
            int level = 0;
            prefs.get("logging", "default", &level, 4, true);
            if (level != 3) code = 20 + int(i);  // from the defaults file
          }
          if (code == 0 && !capture.contains(cases[i].reason)) code = 30 + int(i);
          if (code == 0 && !capture.contains(store)) code = 40 + int(i);
          if (code == 0 && shelltest::readFile(store) != cases[i].body) code = 50 + int(i);
        }
        fflush(stderr);
        _exit(code);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
