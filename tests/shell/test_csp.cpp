#include <gtest/gtest.h>

#include "shell/commun/csp.hpp"

namespace vxg::shell {
namespace {

TEST(Csp, DirectivesInOrderWithServiceAndImageOrigins) {
  Config c;
  c.origine_service = "https://service.example";
  c.origines_images = {"https://cdn.discordapp.com", "https://p16.tiktokcdn.com", "https://p77.tiktokcdn.com"};
  EXPECT_EQ(politique_securite(c),
            "default-src 'self'; script-src 'self'; style-src 'self' 'unsafe-inline'; "
            "img-src 'self' data: blob: https://service.example https://cdn.discordapp.com "
            "https://p16.tiktokcdn.com https://p77.tiktokcdn.com; connect-src 'self'; font-src 'self' data:; "
            "frame-src https://service.example; media-src 'self'; object-src 'none'; base-uri 'self'; "
            "form-action 'none'");
}

TEST(Csp, NoImageOriginsLeavesOnlyTheServiceBesideOurOwn) {
  Config c;
  c.origine_service = "https://127.0.0.1:8443";
  auto p = politique_securite(c);
  EXPECT_NE(p.find("img-src 'self' data: blob: https://127.0.0.1:8443; "), std::string::npos) << p;
  EXPECT_NE(p.find("frame-src https://127.0.0.1:8443; "), std::string::npos) << p;
}

}  // namespace
}  // namespace vxg::shell
