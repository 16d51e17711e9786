// Helpers shared by the shell tests: captured log lines and the queue.
#pragma once

#include <string>
#include <vector>

#include "WindowsCompat/WinUser.h"

namespace shelltest {

// Captures every log line while alive.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  std::vector<std::string> lines() const;
  bool contains(const std::string& text) const;
};

// Takes every queued message off the queue.
std::vector<Windows::MSG> drainMessages();

// A path in the temporary folder unique to the running test (test cases run
// in parallel processes).
std::string uniqueTempPath(const std::string& name);

// Writes a whole file.
void writeFile(const std::string& path, const std::string& bytes);
std::string readFile(const std::string& path);

}  // namespace shelltest
