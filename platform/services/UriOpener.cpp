/*
 * Decides what becomes of a link, then acts on the decision. DecideUri touches no state: it checks
 * the characters first, then the scheme, then the store prefixes. OpenURL records the request
 * before asking it, so the list also holds links that end up logged or refused, and only an Open
 * result reaches the handler.
 */
#include "platform/services/UriOpener.h"

#include <cctype>

namespace sg {
namespace {

// Searching backwards from position 0 can match only at the start, so the rest is not scanned.
bool StartsWith(const std::string& s, const std::string& prefix) { return s.rfind(prefix, 0) == 0; }

// RFC 3986's characters: unreserved, reserved and the percent sign. Nothing a shell or a
// desktop opener could take for anything but part of the URI.
bool IsUriText(const std::string& s) {
  static const std::string allowed = "-._~:/?#[]@!$&'()*+,;=%";
  for (unsigned char c : s)
    if (!std::isalnum(c) && allowed.find(static_cast<char>(c)) == std::string::npos) return false;
  return !s.empty();
}

// A store id or publisher name goes into a web address: letters, digits, '.', '_' and '-' pass,
// anything else is percent-encoded.
std::string Encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High four bits, then low four: '&' is 0x26 and becomes "%26", so it cannot begin another
      // query parameter.
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

UriDecision DecideUri(const std::string& uri) {
  using Action = UriDecision::Action;
  if (!IsUriText(uri)) return {Action::Refuse, "", "not a well-formed URI"};
  std::string lower;
  for (unsigned char c : uri.substr(0, uri.find(':') + 1)) lower += static_cast<char>(std::tolower(c));
  if (lower == "http:" || lower == "https:") return {Action::Open, uri, ""};
  const std::string details = "market://details?id=", search = "market://search?q=pub:";
  // A bare prefix with no id falls through to the "market:" case below and is only logged.
  if (StartsWith(uri, details) && uri.size() > details.size())
    return {Action::Open, "https://play.google.com/store/apps/details?id=" + Encode(uri.substr(details.size())), ""};
  if (StartsWith(uri, search) && uri.size() > search.size())
    return {Action::Open, "https://play.google.com/store/search?q=pub:" + Encode(uri.substr(search.size())), ""};
  if (lower == "market:" || lower == "tizenstore:") return {Action::LogOnly, "", "a store link with no web page"};
  return {Action::Refuse, "", "scheme not allowed"};
}

void UriOpener::OpenURL(World& world, const std::string& uri) {
  UriOpener& self = world.System<UriOpener>();
  self.requests.push_back(uri);
  UriDecision d = DecideUri(uri);
  switch (d.action) {
    case UriDecision::Action::Open:
      self.opened++;
      world.log.Info("open link: {}", d.webPage);
      if (self.handler) self.handler(d.webPage);
      break;
    case UriDecision::Action::LogOnly:
      world.log.Info("link not opened ({}): {}", d.reason, uri);
      break;
    case UriDecision::Action::Refuse:
      world.log.Warning("link refused ({}): {}", d.reason, uri);
      break;
  }
}

}  // namespace sg
