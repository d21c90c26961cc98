/*
 * Checks the services that reach outside the game: links, the bandwidth choice and facts about the
 * device. DecideUri is tested alone, as it turns a string into an action and a page without a
 * world; the other tests go through a world and read the result back from its systems, store and
 * log.
 */
#include "core/Fixture.h"
#include "platform/services/BandwidthSharing.h"
#include "platform/services/Device.h"
#include "platform/services/UriOpener.h"
#include "platform/store/KeyValueStore.h"

namespace sg::test {
namespace {

using Action = UriDecision::Action;

TEST(UriDecisionTest, WebPagesOpenStoreLinksBecomeTheirPagesEverythingElseIsRefused) {
  struct Case {
    const char* uri;
    Action action;
    const char* webPage;
  };
  // The scheme is matched without regard to case, and a web page that opens keeps its spelling. A
  // store link's id is escaped, so that its & and = become %26 and %3D and cannot start a new
  // parameter, while a search query passes unchanged. A space, quote, backtick or line break
  // refuses the whole link. LogOnly and Refuse leave webPage empty.
  const Case cases[] = {
      {"https://www.youtube.com/channel/x", Action::Open, "https://www.youtube.com/channel/x"},
      {"HTTP://example.com/a?b=c&d=e", Action::Open, "HTTP://example.com/a?b=c&d=e"},
      {"market://details?id=com.maker.game", Action::Open,
       "https://play.google.com/store/apps/details?id=com.maker.game"},
      {"market://details?id=a&b=c", Action::Open, "https://play.google.com/store/apps/details?id=a%26b%3Dc"},
      {"market://search?q=pub:Maker", Action::Open, "https://play.google.com/store/search?q=pub:Maker"},
      {"market://details?id=", Action::LogOnly, ""},
      {"tizenstore://ProductDetail/000012345", Action::LogOnly, ""},
      {"file:///etc/passwd", Action::Refuse, ""},
      {"javascript:alert(1)", Action::Refuse, ""},
      {"ftp://example.com", Action::Refuse, ""},
      {"https://example.com/$(reboot)", Action::Open, "https://example.com/$(reboot)"},  // one argument, no shell
      {"https://example.com/a b", Action::Refuse, ""},
      {"https://example.com/\"x\"", Action::Refuse, ""},
      {"https://example.com/`id`", Action::Refuse, ""},
      {"https://example.com/\nrm", Action::Refuse, ""},
      {"-https://example.com", Action::Refuse, ""},
      {"", Action::Refuse, ""},
  };
  for (const Case& c : cases) {
    UriDecision d = DecideUri(c.uri);
    EXPECT_EQ(d.action, c.action) << c.uri;
    EXPECT_EQ(d.webPage, c.webPage) << c.uri;
  }
}

using ServicesTest = WorldTest;

TEST_F(ServicesTest, HeadlessLinksAreLoggedAndCountedAndRefusalsWarned) {
  std::vector<std::string> handed;
  // No handler is set yet, so this page is handed to nobody, though it still counts as opened.
  UriOpener::OpenURL(world, "market://details?id=com.maker.game");
  world.System<UriOpener>().SetHandler([&](const std::string& page) { handed.push_back(page); });
  UriOpener::OpenURL(world, "https://facebook.com/maker");
  UriOpener::OpenURL(world, "intent://evil");
  UriOpener& opener = world.System<UriOpener>();
  // All three requests are kept, the refused one too; OpenedCount leaves it out.
  EXPECT_EQ(opener.Requests().size(), 3u);
  EXPECT_EQ(opener.OpenedCount(), 2);
  EXPECT_EQ(handed, (std::vector<std::string>{"https://facebook.com/maker"}));
  EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "link refused (scheme not allowed): intent://evil"));
}

TEST_F(ServicesTest, TheBandwidthStandInKeepsTheChoiceUnderLum) {
  SceneObject& menu = world.CreateObject("Menu");
  menu.AddComponent<BandwidthSharing>();
  EXPECT_FALSE(world.Store().HasKey("lum"));  // nothing until the player chooses
  // The player's answer reaches the component as a message sent to its object; true is stored as 1
  // and false as 0.
  menu.SendMessage("start", Value(true), true);
  EXPECT_EQ(world.Store().GetInt("lum"), 1);
  menu.SendMessage("start", Value(false), true);
  EXPECT_EQ(world.Store().GetInt("lum"), 0);
  EXPECT_EQ(world.log.Count(LogLevel::Error), 0);
}

TEST_F(ServicesTest, DeviceFacts) {
  EXPECT_FALSE(Device::IsIOS(world));
  Device& device = world.System<Device>();
  EXPECT_FALSE(device.NeverSleep());
  device.SetNeverSleep(true);
  EXPECT_TRUE(device.NeverSleep());
}

}  // namespace
}  // namespace sg::test
