#pragma once
// The stand-in for the maker's web service, over HTTPS on the loopback interface. The program
// `service-demo` runs it; tests start one in-process on a free port.
#include <cstdint>
#include <expected>
#include <memory>
#include <string>

#include "reglages.hpp"

namespace vxg::demo {

class ServiceDemo {
public:
  // Reads the state file of `reglages.donnees`; an error when it is unreadable or the
  // certificate cannot be loaded.
  static std::expected<std::unique_ptr<ServiceDemo>, std::string> creer(Reglages reglages);
  ~ServiceDemo();

  // Listens on 127.0.0.1 (port 0: a free one) on a thread of its own; the port listened on.
  std::expected<std::uint16_t, std::string> demarrer(std::uint16_t port);
  void arreter();
  // The origin written in the addresses it hands out.
  std::string origine() const;

private:
  struct Impl;
  explicit ServiceDemo(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace vxg::demo
