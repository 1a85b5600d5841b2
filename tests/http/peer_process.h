// A peer program run for a test (a Python script under peers/, tinyproxy):
// started with its arguments, stopped (by its own pid) when destroyed.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tarnwick_test {

class PeerProcess {
 public:
  // Starts `program` with `arguments`. When `waitForPort`, reads the first
  // line of its standard output as the port it listens on.
  PeerProcess(const std::string& program, const std::vector<std::string>& arguments, bool waitForPort);
  ~PeerProcess();

  PeerProcess(const PeerProcess&) = delete;
  PeerProcess& operator=(const PeerProcess&) = delete;

  bool Started() const { return pid_ > 0 && (port_ != 0 || !waitedForPort_); }
  std::uint16_t Port() const { return port_; }

  // Lines the program wrote to standard output after the port, up to now.
  std::string ReadOutput();

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool waitedForPort_;
  std::uint16_t port_ = 0;
};

// The path of a peer script.
std::string PeerScript(const std::string& name);

// Waits (bounded) until something accepts on 127.0.0.1:`port`.
bool WaitForListener(std::uint16_t port, int timeoutMs);

}  // namespace tarnwick_test
