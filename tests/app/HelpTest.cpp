// The help text (and so the man page made from it) names only options the command line takes, each
// with a value where the line shows one.
#include "app/Help.h"
#include "engine/runtime/CommandLine.h"

#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

TEST(Help, EveryOptionItNamesIsOneTheCommandLineTakes)
{
    // A plausible value for each option that takes one, and the companions some options need.
    const std::map<std::string, std::vector<std::string>> samples = {
        {"--scene", {"0"}},
        {"--data-dir", {"/tmp/x"}},
        {"--lang", {"en"}},
        {"--window", {"800x600"}},
        {"--frames", {"3"}},
        {"--dt", {"0.02"}},
        {"--seed", {"7"}},
        {"--ads", {"never"}},
        {"--input", {"play.script"}},
        {"--watch", {"time.scale"}},
        {"--trace", {"t.jsonl", "--watch", "time.scale"}},
        {"--screenshot", {"s.png", "--at", "2"}},
        {"--at", {"2", "--screenshot", "s.png"}},
        {"--audio-out", {"mix.wav"}},
        {"--record", {"run.replay"}},
        {"--replay", {"run.replay"}},
        {"--speed", {"2", "--replay", "run.replay"}},
    };
    std::istringstream help(app::helpText());
    const std::regex option(R"(^  (--[a-z-]+)( \S+)?\s{2})");
    int seen = 0;
    for (std::string line; std::getline(help, line);) {
        std::smatch m;
        if (!std::regex_search(line, m, option))
            continue;
        ++seen;
        const std::string name = m[1];
        SCOPED_TRACE(name);
        const bool takesValue = m[2].matched;
        EXPECT_EQ(samples.count(name) == 1, takesValue) << "the help line and the table disagree";
        std::vector<std::string> args = {"emberleap", name};
        if (auto it = samples.find(name); it != samples.end())
            args.insert(args.end(), it->second.begin(), it->second.end());
        std::vector<const char*> argv;
        for (const std::string& a : args)
            argv.push_back(a.c_str());
        std::string error;
        EXPECT_TRUE(eng::parseCommandLine(int(argv.size()), argv.data(), error)) << error;
    }
    EXPECT_GE(seen, 20);
    EXPECT_EQ(std::string(app::versionLine()).rfind("emberleap ", 0), 0u);
}

} // namespace

// The README's command line section and --help give the same exit statuses.
TEST(Help, TheReadmeNamesTheSameExitStatuses)
{
    auto statuses = [](const std::string& text, const std::string& lead) {
        const size_t at = text.find(lead);
        EXPECT_NE(at, std::string::npos) << lead;
        const std::string rest = at == std::string::npos ? "" : text.substr(at + lead.size());
        const std::string line =
            rest.substr(0, rest.find(';') < rest.find('\n') ? rest.find(';') : rest.find('\n'));
        std::vector<std::string> out;
        const std::regex status(R"((\d) ([a-z ]+[a-z]))");
        for (auto it = std::sregex_iterator(line.begin(), line.end(), status); it != std::sregex_iterator();
             ++it)
            out.push_back((*it)[1].str() + " " + (*it)[2].str());
        return out;
    };
    std::ifstream in(EMBERLEAP_SOURCE_DIR "/README.md");
    std::stringstream readme;
    readme << in.rdbuf();
    std::string help = app::helpText();
    help = help.substr(0, help.find(" (headless runs)")); // the README says it after the list
    const std::vector<std::string> fromHelp = statuses(help + "\n", "exit status: ");
    EXPECT_GE(fromHelp.size(), 4u);
    EXPECT_EQ(statuses(readme.str(), "Exit status: "), fromHelp);
}
