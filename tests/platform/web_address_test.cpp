#include <gtest/gtest.h>

#include "platform/log.h"
#include "platform/web_address.h"

namespace estrellas {
namespace {

TEST(WebAddress, OnlyPlainHttpsAddressesAreLaunched) {
  struct Case {
    const char* address;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/privacidad", true},
      {"https://example.org/a?b=c&d=e#f", true},
      {"", false},
      {"http://example.org", false},
      {"HTTPS://example.org", false},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--option", false},
      {"https://example.org/\"; rm -rf ~", false},
      {"-https://example.org", false},
      {"https://-flag", false},
  };
  for (const Case& c : cases) {
    MemoryLog log;
    RecordingWebAddressOpener opener(log);
    EXPECT_EQ(opener.open(c.address), c.opened) << c.address;
    EXPECT_EQ(opener.opened.size(), c.opened ? 1u : 0u) << c.address;
    if (!c.opened) {
      EXPECT_TRUE(log.contains("refused")) << c.address;
    }
  }
}

}  // namespace
}  // namespace estrellas
