#include "platform/http/proxy_choice.h"

#include <algorithm>

namespace platform::http {
namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string PercentDecoded(std::string_view text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

}  // namespace

ProxyChoice::~ProxyChoice() { std::fill(password.begin(), password.end(), '\0'); }

ProxyChoice ChooseProxy(const ProxySettings& settings, bool secure) {
  ProxyChoice choice;
  std::string_view proxy = secure ? settings.httpsProxy : settings.httpProxy;
  if (proxy.empty()) return choice;
  std::size_t hostStart = proxy.find("://");
  hostStart = hostStart == std::string_view::npos ? 0 : hostStart + 3;
  std::size_t at = proxy.find('@', hostStart);
  std::size_t slash = proxy.find('/', hostStart);
  if (at == std::string_view::npos || (slash != std::string_view::npos && slash < at)) {
    choice.url = std::string(proxy);
    return choice;
  }
  std::string_view userInfo = proxy.substr(hostStart, at - hostStart);
  std::size_t colon = userInfo.find(':');
  choice.user = PercentDecoded(userInfo.substr(0, colon));
  if (colon != std::string_view::npos) choice.password = PercentDecoded(userInfo.substr(colon + 1));
  choice.url = std::string(proxy.substr(0, hostStart)) + std::string(proxy.substr(at + 1));
  return choice;
}

std::string CurlBypassList(std::string_view list) {
  std::string result;
  std::string entry;
  auto flush = [&] {
    if (!entry.empty() && entry != "<local>") {
      if (!result.empty()) result += ',';
      result += entry;
    }
    entry.clear();
  };
  for (char c : list) {
    if (c == ',' || c == ';' || c == ' ' || c == '\t') {
      flush();
    } else {
      entry += c;
    }
  }
  flush();
  return result;
}

}  // namespace platform::http
