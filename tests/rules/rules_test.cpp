// The rules without any window or display: the animals, scoring, the answer's draw and seed,
// the waits' end rule, the stored integer and the number texts. Plain C++: this program links
// the rules alone.
#include "tests/support/PlainCheck.h"
#include "game/rules/Animals.h"
#include "game/rules/Answer.h"
#include "game/rules/IniInteger.h"
#include "game/rules/NumberText.h"
#include "game/rules/Score.h"
#include "game/rules/Wait.h"
#include <climits>
#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace {

void scoring()
{
    // Worked out by hand: ticks = same animal at same place, crosses = answer animal elsewhere.
    const struct {
        const char *name;
        int32_t answer[4], row[4];
        RowScore score;
    } cases[] = {
        {"all right", {1, 2, 3, 4}, {1, 2, 3, 4}, {4, 0}},
        {"two swapped, two outsiders", {1, 2, 3, 4}, {2, 1, 5, 6}, {0, 2}},
        {"all four misplaced", {1, 2, 3, 4}, {2, 1, 4, 3}, {0, 4}},
        {"one tick one cross", {1, 2, 3, 4}, {1, 5, 6, 2}, {1, 1}},
        {"two ticks two crosses", {6, 3, 5, 1}, {6, 3, 1, 5}, {2, 2}},
        {"three ticks", {6, 3, 5, 1}, {6, 3, 5, 2}, {3, 0}},
        {"cycle of three", {2, 4, 6, 1}, {4, 6, 2, 3}, {0, 3}},
        {"outsiders first", {2, 4, 6, 1}, {3, 5, 1, 2}, {0, 2}},
    };
    for (const auto &c : cases)
        expectEqual(ScoreRow(c.answer, c.row), c.score, std::string("score: ") + c.name);
}

void answersAreUniform()
{
    // Chi-square over all 360 ordered answers, fixed seed so the verdict is reproducible.
    // 72000 games give 200 expected per answer; 359 degrees of freedom. The critical value
    // at significance 0.001 is 447.6 (Wilson-Hilferty); a fair draw passes, a biased one
    // (say, slot 4 never drawing animal 6) lands in the thousands.
    std::mt19937 rng(20261220u);
    std::map<int, int> counts;
    const int games = 72000;
    bool allDifferent = true, inRange = true;
    for (int g = 0; g < games; ++g) {
        int32_t a[4] = {};
        DrawAnswer(a, rng);
        allDifferent = allDifferent && std::set<int>(a, a + 4).size() == 4;
        for (int v : a)
            inRange = inRange && v >= 1 && v <= 6;
        ++counts[((a[0] * 7 + a[1]) * 7 + a[2]) * 7 + a[3]];
    }
    expectEqual(allDifferent, true, "answer: four different animals");
    expectEqual(inRange, true, "answer: animals 1 to 6");
    expectEqual(counts.size(), size_t(360), "answer: every ordered answer drawn");
    const double expected = games / 360.0;
    double chi2 = 0;
    for (const auto &[key, n] : counts)
        chi2 += (n - expected) * (n - expected) / expected;
    expectEqual(chi2 < 447.6, true, "answer: chi-square " + std::to_string(chi2));
}

void seedIsTheMillisecondOfTheDay()
{
    const struct {
        const char *name;
        uint32_t hour, minute, second, ms, seed;
    } cases[] = {
        {"midnight", 0, 0, 0, 0, 0u},
        {"one millisecond past", 0, 0, 0, 1, 1u},
        {"13:07:09.654", 13, 7, 9, 654, 47229654u},
        {"the day's last millisecond", 23, 59, 59, 999, 86399999u},
    };
    for (const auto &c : cases)
        expectEqual(SeedFromTime(c.hour, c.minute, c.second, c.ms), c.seed, std::string("seed: ") + c.name);
}

void waitEndRule()
{
    // Round(elapsed * 0.01) with halves to even against the steps: the splash's 4, the reveal's 2.
    const struct {
        uint32_t elapsed;
        int steps;
        bool over;
    } cases[] = {
        {0, SplashWaitSteps, false},
        {250, SplashWaitSteps, false}, // 2.5 rounds to 2
        {349, SplashWaitSteps, false},
        {350, SplashWaitSteps, true}, // 3.5 rounds to 4
        {351, SplashWaitSteps, true},
        {450, SplashWaitSteps, true}, // 4.5 rounds to 4
        {0xFFFFFFFFu, SplashWaitSteps, true}, // a wrapped-around counter's huge difference
        {0, RevealWaitSteps, false},
        {149, RevealWaitSteps, false},
        {150, RevealWaitSteps, true}, // 1.5 rounds to 2
        {151, RevealWaitSteps, true},
        {250, RevealWaitSteps, true}, // 2.5 rounds to 2
        {0x00000085u - 0xFFFFFFF0u, RevealWaitSteps, false}, // 149 ms across the wrap
        {0x00000086u - 0xFFFFFFF0u, RevealWaitSteps, true},  // 150 ms across the wrap
        {999u - 1000u, RevealWaitSteps, true}, // the clock one step back: a huge difference
    };
    for (const auto &c : cases)
        expectEqual(WaitOver(c.elapsed, c.steps), c.over,
                    "wait: " + std::to_string(c.elapsed) + " ms, " + std::to_string(c.steps) + " steps");
}

void parseInteger()
{
    const struct {
        const char *text;
        int expected;
    } rows[] = {
        {"", 999}, {"0", 0}, {"7", 7}, {"+7", 7}, {"-7", -7}, {"-0", 0},
        {"00000000000000000005", 5}, {" 12", 12}, {"   -3", -3},
        {"12 ", 999}, {"1 2", 999}, {"\t12", 999}, {"+", 999}, {"-", 999}, {"--5", 999},
        {"+-5", 999}, {"5x", 999}, {"x5", 999}, {"1e3", 999}, {"12.5", 999}, {"١٢", 999},
        {"0x1F", 31}, {"0X1f", 31}, {"0x0", 0}, {"0x", 999}, {"0X", 999}, {"0x-1", 999},
        {"0x 5", 999}, {" 0x10", 999}, {"0xFFFFFFFF", -1}, {"0x123456789", 999},
        {"$1F", 31}, {"$1f", 31}, {"$aBcD", 0xABCD}, {" $1F", 31}, {"$", 999}, {"$ 1", 999},
        {"$-1", 999}, {"-$10", 999}, {"$1G", 999},
        {"$FFFFFFFF", -1}, {"$ffffffff", -1}, {"$7FFFFFFF", INT_MAX}, {"$80000000", INT_MIN},
        {"$00000001", 1}, {"$000000001", 999}, {"$123456789", 999},
        {"2147483647", INT_MAX}, {"+2147483647", INT_MAX}, {"2147483648", 999},
        {"-2147483648", INT_MIN}, {"-2147483649", 999}, {"4294967295", 999},
        {"4294967296", 999}, {"99999999999999999999999", 999}, {"0000000002147483647", INT_MAX},
    };
    for (const auto &r : rows)
        expectEqual(ParseIniInteger(r.text, 999), r.expected, std::string("integer: \"") + r.text + "\"");
    expectEqual(ParseIniInteger("", -4), -4, "integer: empty with another default");
    expectEqual(ParseIniInteger("abc", 0), 0, "integer: junk with another default");
    expectEqual(ParseIniInteger(std::string_view("12\0" "3", 4), 999), 999, "integer: an embedded NUL");
    // Whatever the game writes, it reads back.
    for (long long v : {(long long)INT_MIN, INT_MIN + 1LL, -1LL, 0LL, 998LL, (long long)INT_MAX})
        expectEqual(ParseIniInteger(std::to_string(v), 12345), int32_t(v), "integer: " + std::to_string(v) + " reads back");
}

void numberTexts()
{
    const struct {
        int32_t value;
        const char *shown;
    } three[] = {{0, "000"}, {7, "007"}, {42, "042"}, {998, "998"}, {1234, "1234"}, {-5, "-005"}};
    for (const auto &c : three)
        expectEqual(FormatThreeDigits(c.value), std::string(c.shown), std::string("000: ") + c.shown);

    const struct {
        double kb;
        const char *separator;
        const char *text;
    } kb[] = {
        {65536.0, ",", "65,536 KB"},
        {97656.25, ",", "97,656 KB"},
        {1000.5, ",", "1,001 KB"}, // halves away from zero
        {999.5, ",", "1,000 KB"},
        {999.49, ",", "999 KB"},
        {500.0, ",", "500 KB"},
        {16777216.0, ",", "16,777,216 KB"},
        {2.5, ",", "3 KB"},
        {65536.0, ".", "65.536 KB"},
        {16777216.0, "\u00a0", "16\u00a0777\u00a0216 KB"}, // a separator of more than one byte
    };
    for (const auto &c : kb)
        expectEqual(FormatKB(c.kb, c.separator), std::string(c.text), std::string("KB: ") + c.text);

    for (const auto &[load, text] : {std::pair{0, "0 %"}, {37, "37 %"}, {100, "100 %"}})
        expectEqual(FormatPercent(load), std::string(text), std::string("percent: ") + text);
}

void animals()
{
    // Numbered 1 to 6 in this order, each with its digit key and strip cell n - 1; the names
    // are the ones a screen reader speaks.
    const struct {
        int32_t number;
        const char *name, *picture;
        char key;
        int32_t cell;
    } expected[] = {
        {1, "Penguin", "penguin.png", '1', 0},    {2, "Red bird", "redbird.png", '2', 1},
        {3, "Butterfly", "butterfly.png", '3', 2}, {4, "Snail", "snail.png", '4', 3},
        {5, "Striped fish", "fish.png", '5', 4},  {6, "Rabbit", "rabbit.png", '6', 5},
    };
    expectEqual(AnimalCount, 6, "six animals");
    for (const auto &e : expected) {
        const std::string what = std::string("animal ") + e.name;
        const TAnimal *a = AnimalNumbered(e.number);
        expectEqual(a != nullptr, true, what + " by number");
        if (!a)
            continue;
        expectEqual(a->Number, e.number, what + ": number");
        expectEqual(std::string(a->Name), std::string(e.name), what + ": name");
        expectEqual(std::string(a->Picture), std::string(e.picture), what + ": picture");
        expectEqual(AnimalForKey(e.key), a, what + ": key");
        expectEqual(AnimalCell(e.number), e.cell, what + ": cell");
    }
    // No animal outside 1 to 6: no row, no key, no cell.
    for (int32_t n : {INT_MIN, -1, 0, 7, 8, INT_MAX}) {
        expectEqual(AnimalNumbered(n), static_cast<const TAnimal *>(nullptr), "no animal " + std::to_string(n));
        expectEqual(AnimalCell(n), -1, "no cell for " + std::to_string(n));
    }
    for (char k : {'0', '7', '9', 'a', '\0'})
        expectEqual(AnimalForKey(k), static_cast<const TAnimal *>(nullptr), std::string("no animal for key ") + k);
    // The image's name is "Image" and the number in decimal, for any number.
    for (const auto &[n, name] : {std::pair{1, "Image1"}, {6, "Image6"}, {0, "Image0"}, {10, "Image10"}, {-2, "Image-2"}})
        expectEqual(AnimalImageName(n), std::string(name), std::string("image name ") + name);
}

} // namespace

int main()
{
    animals();
    scoring();
    answersAreUniform();
    seedIsTheMillisecondOfTheDay();
    waitEndRule();
    parseInteger();
    numberTexts();
    if (!failures)
        std::puts("all rules hold");
    return checksResult();
}
