/*
 * Checks the helpers that locate resource folders. base_directory_of keeps all but the last
 * element of an executable path. Each determine_*_directory function gives the base directory plus
 * "resources/<kind>/" with a trailing separator. running_executable_path names this very program.
 * join_resource_name appends a name below a directory or throws a fixed message. Each check runs
 * over a table of cases, and the input is streamed into the failure text so a failing row names
 * itself.
 */
#include "engine/util/resource_directories.h"

#include "engine/util/exception.h"
#include "tests/support/message_of.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace korv {
namespace {

// The base is the parent path as text. "/game" keeps the root "/". A bare name or an empty path
// gives "". Spaces, non-ASCII characters and a 600-character component come back unchanged.
TEST(ResourceDirectoriesTest, BaseDirectoryOfExecutablePath) {
  struct Case {
    std::string executable;
    std::string base;
  };
  const std::vector<Case> cases = {
      {"/games/bin/game", "/games/bin"},
      {"/game", "/"},
      {"game", ""},
      {"", ""},
      {"/a b/ünïcödé/game", "/a b/ünïcödé"},
      {"/x/" + std::string(600, 'd') + "/game", "/x/" + std::string(600, 'd')},
  };
  for (const Case& c : cases)
    EXPECT_EQ(base_directory_of(c.executable).string(), c.base) << c.executable;
}

TEST(ResourceDirectoriesTest, SubdirectoriesEndWithSeparatorAndJoinCleanly) {
  const std::string base = determine_base_directory().string();
  struct Case {
    // A plain function pointer, so every determine_* function is checked by the same loop.
    std::filesystem::path (*function)();
    std::string relative;
  };
  const std::vector<Case> cases = {
      {determine_audio_directory, "resources/audio/"},       {determine_images_directory, "resources/images/"},
      {determine_levels_directory, "resources/levels/"},     {determine_models_directory, "resources/models/"},
      {determine_profiles_directory, "resources/profiles/"}, {determine_scripts_directory, "resources/scripts/"},
      {determine_settings_directory, "resources/settings/"}, {determine_sprites_directory, "resources/sprites/"},
      {determine_textures_directory, "resources/textures/"},
  };
  for (const Case& c : cases) {
    // For base "/opt/k" the audio row expects "/opt/k/resources/audio/". The trailing "/" is part
    // of the expected text.
    EXPECT_EQ(c.function().string(), base + "/" + c.relative);
    // Because the directory already ends in "/", operator/ adds no second separator: ".../audio/"
    // / "config.as" gives ".../audio/config.as".
    EXPECT_EQ((c.function() / "config.as").string(), base + "/" + c.relative + "config.as");
  }
}

TEST(ResourceDirectoriesTest, RunningExecutableIsThisTestProgram) {
  const std::filesystem::path exe = running_executable_path();
  ASSERT_FALSE(exe.empty());
  EXPECT_TRUE(exe.is_absolute());
  // equivalent compares the files themselves, so the path counts even if it differs in spelling
  // from the /proc/self/exe link.
  EXPECT_TRUE(std::filesystem::equivalent(exe, "/proc/self/exe"));
  EXPECT_EQ(determine_base_directory(), exe.parent_path());
}

TEST(ResourceDirectoriesTest, JoinResourceName) {
  const std::filesystem::path dir = "/base/resources/scripts/";
  struct Case {
    std::string name;
    std::string joined; // empty: refused
    std::string message;
  };
  // ".." is refused only as a whole path element, so "a..b.as" passes. "./x.as" is joined as
  // written, without normalising. "a/..", which comes back to the directory itself, is still
  // refused.
  const std::vector<Case> cases = {
      {"config.as", "/base/resources/scripts/config.as", ""},
      {"yokes/guard.as", "/base/resources/scripts/yokes/guard.as", ""},
      {"a..b.as", "/base/resources/scripts/a..b.as", ""},
      {"./x.as", "/base/resources/scripts/./x.as", ""},
      {"/etc/passwd", "", "Resource name must be relative to its directory: /etc/passwd"},
      {"../config.as", "", "Resource name must not leave its directory: ../config.as"},
      {"yokes/../../x", "", "Resource name must not leave its directory: yokes/../../x"},
      {"a/..", "", "Resource name must not leave its directory: a/.."},
      {"", "", "Empty resource name in /base/resources/scripts/"},
  };
  for (const Case& c : cases) {
    if (c.message.empty()) {
      EXPECT_EQ(join_resource_name(dir, c.name).string(), c.joined) << c.name;
    } else {
      // message_of captures the text of the exception thrown inside the lambda. An empty name's
      // message names the directory, not the name.
      EXPECT_EQ(test::message_of([&] { join_resource_name(dir, c.name); }), c.message) << c.name;
    }
  }
}

} // namespace
} // namespace korv
