// vedrik-render's command line: --script steps, their order with --keys, and
// the one-line refusals that name the bad step.
#include <gtest/gtest.h>

#include "render_options.h"

using namespace vedrik::render;

namespace {

// Steps written as the script would: key names and frame counts.
std::string describe(const std::vector<ScriptStep>& steps) {
    // Indexed by the numeric value of Key, so the order must follow the enumerators, and a key
    // added after the sixth needs a name here or the lookup runs past the array.
    static const char* const names[] = {"space", "tab", "f1", "f2", "f3", "f4"};
    std::string out;
    for (const ScriptStep& s : steps) {
        if (!out.empty()) out += ' ';
        out += s.isKey ? names[int(s.key)] : std::to_string(s.frames);
    }
    return out;
}

// Covers the accepted edges: 1000000 is the largest count, leading zeros stay decimal, and blank
// text gives no steps and no error.
TEST(RenderScript, StepsInOrder) {
    const struct {
        const char* text;
        const char* steps;
    } cases[] = {
        {"space 3 f1 2", "space 3 f1 2"},
        {"tab f2 f3 f4 1000000", "tab f2 f3 f4 1000000"},
        {"  5\tspace  ", "5 space"},
        {"007", "7"},
        {"", ""},
        {"   ", ""},
    };
    for (const auto& c : cases) {
        std::vector<ScriptStep> steps;
        EXPECT_EQ(parseScript(c.text, steps), "") << c.text;
        EXPECT_EQ(describe(steps), c.steps) << c.text;
    }
}

// The bad word stands between good steps, so "space 2" has already been passed when it is met and
// must not remain in steps. The twenty nines exceed 64 bits and must be refused, not wrapped to a
// smaller count.
TEST(RenderScript, BadStepIsNamedAndNothingIsKept) {
    const char* const bad[] = {"0", "1000001", "99999999999999999999", "-1", "+3", "0x10", "1e3", "2.5",
                               "f5", "Space", "esc", "3frames"};
    for (const char* word : bad) {
        std::vector<ScriptStep> steps;
        const std::string error = parseScript(std::string("space 2 ") + word + " f1", steps);
        EXPECT_NE(error.find(std::string("'") + word + "'"), std::string::npos) << word << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << word;
        EXPECT_TRUE(steps.empty()) << word;
    }
}

TEST(RenderOptionsScript, KeysAndScriptsKeptApartAndAppended) {
    // The two scripts join in command-line order although --keys stands between them, and an
    // explicit --frames 0 is kept as 0.
    const ParseResult r = parseRenderOptions(
        {"--builtin", "--script", "2 f1", "--keys", "space", "--script", "tab 4", "--frames", "0"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.keys, std::vector<Key>{Key::NextMode});
    EXPECT_EQ(describe(r.options.script), "2 f1 tab 4");
    EXPECT_EQ(r.options.frames, 0u);

    // Without --frames one frame follows the script.
    EXPECT_EQ(parseRenderOptions({"--builtin", "--script", "5"}).options.frames, 1u);

    const ParseResult bad = parseRenderOptions({"--builtin", "--script", "3 sapce"});
    EXPECT_NE(bad.error.find("'sapce'"), std::string::npos) << bad.error;
    // Here --script is the last argument and has no value to take, which must be an error.
    EXPECT_NE(parseRenderOptions({"--builtin", "--script"}).error, "");
}

}  // namespace
