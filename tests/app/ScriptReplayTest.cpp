/*
 * Runs the game as a separate process for each .txt script in the test folder and compares its
 * exit status and stderr with what the script's own header lines ask for. The paths are collected
 * while the suite is instantiated, so each script becomes a parameterised case of its own. After a
 * run that ends with status 0, the same text is parsed again in the test process to find its
 * screenshot commands, and the pictures they left in the run's temporary folder are decoded and
 * checked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <sstream>

#include "app/Script.h"
#include "platform/engine/ImageCodec.h"
#include "tests/app/LudoProcess.h"

namespace {

// Every script in scripts/ is one case; its header says how the run must end:
// "# expect-exit: N" and, optionally, "# expect-stderr: TEXT" (a part of stderr) and
// "# args: ARG ..." (more arguments for the run, such as the scene to open).
std::vector<std::string> ScriptFiles() {
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(LUDO_TEST_DIR "/scripts")) {
        if (entry.path().extension() == ".txt") {
            files.push_back(entry.path().string());
        }
    }
    // Directory iteration has no defined order, so sorting keeps the cases in the same order on
    // every machine.
    std::sort(files.begin(), files.end());
    return files;
}

std::string Header(const std::string& text, const std::string& key) {
    const std::string marker = "# " + key + ": ";
    const auto at = text.find(marker);
    if (at == std::string::npos) {
        return {};
    }
    const auto start = at + marker.size();
    // When the header is the last line without a newline, the count is still larger than what is
    // left, and substr stops at the end of the text.
    return text.substr(start, text.find('\n', start) - start);
}

// A real picture of the scene: a PNG of the window's size that is not one flat colour.
void ExpectScenePicture(const std::string& path) {
    Texture picture;
    std::string error;
    ASSERT_TRUE(ImageCodec::Decode(ReadWhole(path), picture, &error)) << path << ": " << error;
    EXPECT_EQ(picture.Width(), 540);
    EXPECT_EQ(picture.Height(), 960);
    const auto& pixels = picture.Pixels();
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < pixels.size() && colours.size() < 2; i += 4) {
        // The fourth byte of a pixel is left out, so a picture that differs only there still
        // counts as one colour.
        colours.insert(pixels[i] | pixels[i + 1] << 8 | pixels[i + 2] << 16);
    }
    EXPECT_GT(colours.size(), 1u) << path << " is a single colour";
}

class ScriptReplay : public testing::TestWithParam<std::string> {};

TEST_P(ScriptReplay, EndsAsItsHeaderSays) {
    const std::string text = ReadWhole(GetParam());
    const std::string exitText = Header(text, "expect-exit");
    ASSERT_FALSE(exitText.empty()) << GetParam() << " has no expect-exit line";
    TempDir folder;
    std::vector<std::string> args = {"--headless", "--seed", "7", "--script", GetParam()};
    std::istringstream extra(Header(text, "args"));
    for (std::string arg; extra >> arg;) {
        args.push_back(arg);
    }
    const LudoRun run = RunLudo(folder, args);
    EXPECT_EQ(run.status, std::stoi(exitText)) << run.err;
    // A script without this header gives an empty text, which is found in any stderr, so the check
    // then passes.
    EXPECT_NE(run.err.find(Header(text, "expect-stderr")), std::string::npos) << run.err;
    if (run.status != 0) {
        return;
    }
    std::string error;
    const auto script = Script::Parse(text, GetParam(), &error);
    ASSERT_TRUE(script) << error;
    for (const ScriptCommand& command : script->Commands()) {
        if (command.kind == ScriptCommand::Kind::Screenshot) {
            ExpectScenePicture(folder / command.argument);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ScriptReplay, testing::ValuesIn(ScriptFiles()),
                         [](const testing::TestParamInfo<std::string>& info) {
                             std::string name = std::filesystem::path(info.param).stem().string();
                             // Test names may hold only letters, digits and underscores: "a-b.txt"
                             // becomes "a_b". A second script "a_b.txt" would clash with it.
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](unsigned char c) { return !std::isalnum(c); }, '_');
                             return name;
                         });

}  // namespace
