// Where the updater and the album's online pages go.
#include "Deployment.h"

#include <gtest/gtest.h>

namespace albrix::test {
namespace {

TEST(DeploymentTest, TheMakersServerIsReachedOverHttpsUnlessTheEnvironmentNamesAnother) {
  // With the variable cleared, WebServer falls back to kWebServer, which must begin with https.
  SetEnvironmentVariableW(deployment::kWebServerVariable, nullptr);
  EXPECT_EQ(std::wstring(deployment::WebServer()).rfind(L"https://", 0), 0u);
  EXPECT_EQ(deployment::WebAddress(deployment::kUpdateFolder, deployment::kVersionFile),
            std::wstring(deployment::kWebServer) + L"/product/albrix/updatefile/Version.txt");
  SetEnvironmentVariableW(deployment::kWebServerVariable, L"http://127.0.0.1:8080/");
  // WebServerRoot hands back the environment's value as written, trailing slash included.
  EXPECT_EQ(deployment::WebServerRoot(), L"http://127.0.0.1:8080/");
  // Cleared again so later tests see the default server.
  SetEnvironmentVariableW(deployment::kWebServerVariable, nullptr);
}

}  // namespace
}  // namespace albrix::test
