/*
 * Log lines reach one process-wide vector through a plain function sink, which a LogCapture
 * installs when built and removes when destroyed. A second capture therefore empties the lines of
 * the first, and whichever ends first stops the collecting for both. The remaining helpers keep no
 * state of their own: they empty the message queue, or name, write and read files.
 */
#include "ShellTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <mutex>
#include <sstream>

#include "Elements/Logging.h"

namespace shelltest {

namespace {
std::mutex gMutex;
std::vector<std::string> gLines;
void sink(const char* line) {
  std::lock_guard<std::mutex> lock(gMutex);
  gLines.emplace_back(line);
}
}  // namespace

LogCapture::LogCapture() {
  std::lock_guard<std::mutex> lock(gMutex);
  gLines.clear();
  Hollin::setLogSink(&sink);
}

LogCapture::~LogCapture() { Hollin::setLogSink(nullptr); }

std::vector<std::string> LogCapture::lines() const {
  std::lock_guard<std::mutex> lock(gMutex);
  return gLines;
}

bool LogCapture::contains(const std::string& text) const {
  for (const std::string& line : lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

std::vector<Windows::MSG> drainMessages() {
  std::vector<Windows::MSG> out;
  Windows::MSG msg;
  while (Windows::PeekMessageA(&msg, nullptr, 0, 0, Windows::PM_REMOVE)) out.push_back(msg);
  return out;
}

std::string uniqueTempPath(const std::string& name) {
  const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // With no test running, info is null and the name gets no prefix.
  std::string prefix = info ? std::string(info->test_suite_name()) + "." + info->name() + "." : std::string();
  return ::testing::TempDir() + prefix + name;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  // A missing or empty file inserts nothing, so both read back as an empty string.
  s << in.rdbuf();
  return s.str();
}

}  // namespace shelltest
