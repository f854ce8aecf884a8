// The deployment's values, read from content/config/deployment.json: the community service's base
// URL and access code, the content-pack service's base URL and credentials, the enabled languages,
// the HTTP limits and the "learn more" link's targets. An empty base URL means the origin the app
// was loaded from. The web app also asks its origin for that deployment's runtime values (access
// code, keys, service addresses), which win over the shipped ones, so one staged app serves every
// deployment. The access code and the key are credentials: they never go to the log.
#pragma once

#include <string>
#include <vector>

#include "platform/Files.h"
#include "platform/Http.h"

namespace hg {

struct DeploymentConfig {
  std::string communityBaseUrl;
  std::string accessCode;
  std::string contentPackBaseUrl;
  std::string gameId;
  std::string publicApiKey;
  std::vector<std::string> enabledLanguages;
  HttpLimits limits;
  // The "learn more" link's targets (Polish, and every other language): by default the help
  // pages staged with the app on its own origin, so they work offline too.
  std::string learnMoreUrl = "help/en.html";
  std::string learnMorePlUrl = "help/pl.html";
};

// The config path under content/.
constexpr const char* kDeploymentConfigPath = "config/deployment.json";
// The values the serving origin gave at start (the web backend hands them over as content);
// absent natively and when the origin did not answer.
constexpr const char* kServedDeploymentConfigPath = "config/deployment.served.json";

// Parses a deployment text over `out`; false (and `error` set, `out` unchanged) when it is not a
// JSON object or a member has the wrong type. Missing members keep the values `out` holds.
bool ParseDeploymentConfig(const std::string& json, DeploymentConfig* out, std::string* error);
// Reads the shipped deployment from `files`' content, with the served values over it. When the
// shipped file cannot be read an error line is logged and the defaults (all empty) are used;
// served values that cannot be read are logged and left out.
DeploymentConfig ReadDeploymentConfig(const Files& files);

// Logs a warning (once per host) when a base URL sends in the clear to a host other than loopback.
void WarnIfPlainHttp(const std::string& baseUrl);
// Percent-encodes everything but letters, digits and "-_.~" (for a URL query value).
std::string EncodeQueryValue(const std::string& value);
// The first `maxChars` bytes of a text, with "..." when it was longer (for log lines).
std::string Shorten(const std::string& text, size_t maxChars = 200);

}  // namespace hg
