#include <gtest/gtest.h>

#include "engine/ui/Font.h"
#include "engine/ui/TextGenerator.h"

using namespace engine;

namespace {

class TextGeneratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Font::Default()) GTEST_SKIP() << "no system font installed";
    }
    // The tests rely on an extent of 0 leaving that axis unlimited: a width of 0 does not wrap and
    // a height of 0 does not cut lines.
    static TextGenerationSettings Box(float w, float h, int size = 40) {
        TextGenerationSettings s;
        s.fontSize = size;
        s.generationExtents = {w, h};
        return s;
    }
    // Glyphs come in visual order from left to right, whatever the direction of the script.
    static std::vector<uint32_t> Glyphs(const std::string& text) {
        return TextGenerator::Generate(text, Box(0, 0)).glyphs;
    }
};

TEST_F(TextGeneratorTest, ArabicJoinsAndRunsRightToLeft) {
    const std::string word = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85"; // salam: seen lam alef meem
    auto joined = Glyphs(word);
    ASSERT_FALSE(joined.empty());
    std::vector<uint32_t> isolated;
    // A letter shaped alone gives its isolated form, the baseline for the comparisons below.
    for (const char* letter : {"\xd8\xb3", "\xd9\x84", "\xd8\xa7", "\xd9\x85"}) {
        auto g = Glyphs(letter);
        ASSERT_EQ(g.size(), 1u);
        isolated.push_back(g[0]);
    }
    // Joining picks initial, medial and final forms (and may ligate lam-alef), so the glyphs differ from
    // the letters set apart, and the run is stored left to right visually: the last letter comes first.
    EXPECT_NE(joined, isolated);
    // Comparing with the reversed letters too shows that the shapes changed and not just the
    // order.
    std::vector<uint32_t> reversed(isolated.rbegin(), isolated.rend());
    EXPECT_NE(joined, reversed);
    // Alef does not join forwards, so the meem stands alone at the left end; the seen starts the word on the
    // right in its initial form.
    EXPECT_EQ(joined.front(), isolated.back());
    EXPECT_NE(joined.back(), isolated.front());
}

TEST_F(TextGeneratorTest, DevanagariFormsConjunctsSoGlyphsAreFewerThanCodePoints) {
    const std::string namaste = "\xe0\xa4\xa8\xe0\xa4\xae\xe0\xa4\xb8\xe0\xa5\x8d\xe0\xa4\xa4\xe0\xa5\x87";
    TextLayout l = TextGenerator::Generate(namaste, Box(0, 0));
    // The 18 bytes hold six code points of three bytes each, and the count must be of code points.
    // Conjuncts then have to bring the glyphs down to five or fewer.
    EXPECT_EQ(l.codepointCount, 6);
    EXPECT_GT(l.glyphs.size(), 0u);
    EXPECT_LT(static_cast<int>(l.glyphs.size()), l.codepointCount);
    EXPECT_FALSE(l.quads.empty());
}

TEST_F(TextGeneratorTest, MixedDirectionsKeepTheirOwnOrder) {
    auto latin = Glyphs("abc");
    auto arabic = Glyphs("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85");
    auto mixed = Glyphs("abc \xd8\xb3\xd9\x84\xd8\xa7\xd9\x85");
    // The extra glyph is the space between the words.
    ASSERT_EQ(mixed.size(), latin.size() + 1 + arabic.size());
    EXPECT_TRUE(std::equal(latin.begin(), latin.end(), mixed.begin()));
    EXPECT_TRUE(std::equal(arabic.begin(), arabic.end(), mixed.end() - arabic.size()));
    // In a right-to-left paragraph the Latin word goes to the left end and the Arabic one to the right.
    auto rtl = Glyphs("\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 abc");
    EXPECT_TRUE(std::equal(latin.begin(), latin.end(), rtl.begin()));
    // Digits inside Arabic still read left to right.
    uint32_t one = Glyphs("\xd8\xb3 1").front(), two = Glyphs("\xd8\xb3 2").front();
    auto withDigits = Glyphs("\xd8\xb3 12");
    ASSERT_GE(withDigits.size(), 2u);
    EXPECT_EQ(withDigits[0], one);
    EXPECT_EQ(withDigits[1], two);
}

TEST_F(TextGeneratorTest, NeutralsBetweenDirectionsTakeTheParagraphsDirection) {
    const std::string salam = "\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85";
    const std::string question = "\xd8\x9f"; // the Arabic question mark
    auto join = [](std::initializer_list<std::vector<uint32_t>> pieces) {
        std::vector<uint32_t> out;
        for (const auto& p : pieces)
            out.insert(out.end(), p.begin(), p.end());
        return out;
    };
    // A mark drawn from the Arabic face, as it is after an Arabic letter: the left end of a
    // right-to-left line that the mark ends.
    const uint32_t arabicBang = Glyphs(salam + "!").front();
    struct Case {
        const char* what;
        std::string text;
        std::vector<uint32_t> glyphs; // what the line starts (or ends) with, left to right
        bool atStart;
    } cases[] = {
        {"a question mark after a Latin name ends a right-to-left sentence at its left end",
         "\xd9\x87\xd9\x84 " + salam + " Vantorelle" + question,
         join({Glyphs(question), Glyphs("Vantorelle")}), true},
        {"an exclamation mark after Latin in a right-to-left paragraph", salam + " abc!",
         join({Glyphs("!"), Glyphs("abc")}), true},
        {"an exclamation mark after Arabic in a left-to-right paragraph", "abc " + salam + "!",
         join({Glyphs(salam), {arabicBang}}), false},
        {"a number after a Latin word in a right-to-left paragraph stays with it", salam + " abc 12",
         Glyphs("abc 12"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto line = Glyphs(c.text);
        ASSERT_GE(line.size(), c.glyphs.size());
        if (c.atStart)
            EXPECT_TRUE(std::equal(c.glyphs.begin(), c.glyphs.end(), line.begin()));
        else
            EXPECT_TRUE(std::equal(c.glyphs.begin(), c.glyphs.end(), line.end() - c.glyphs.size()));
    }
}

TEST_F(TextGeneratorTest, WrapsAtSpacesAndMeasuresPreferredSizes) {
    TextGenerationSettings s = Box(0, 0);
    float one = TextGenerator::GetPreferredWidth("one", s);
    float full = TextGenerator::GetPreferredWidth("one two three four", s);
    ASSERT_GT(one, 0);
    EXPECT_GT(full, 3 * one);

    // At 60 percent of the full width the text breaks into "one two" and "three four". Counting
    // from 0, with spaces included, "three" begins at character 8.
    s = Box(full * 0.6f, 0);
    TextLayout l = TextGenerator::Generate("one two three four", s);
    ASSERT_EQ(l.lines.size(), 2u);
    EXPECT_LE(l.lines[0].width, full * 0.6f);
    EXPECT_EQ(l.lines[1].startChar, 8); // "three" starts the second line
    float lineHeight = l.lines[0].height;
    EXPECT_NEAR(TextGenerator::GetPreferredHeight("one two three four", s), 2 * lineHeight, 1e-3f);
    EXPECT_NEAR(TextGenerator::GetPreferredHeight("a\nb\nc", s), 3 * lineHeight, 1e-3f);
    // Preferred width ignores the box and still reports the unwrapped length, while preferred
    // height above depends on the wrapping.
    EXPECT_NEAR(TextGenerator::GetPreferredWidth("one two three four", s), full, 1e-3f);

    // A word wider than the box breaks between characters rather than overflowing.
    TextLayout longWord = TextGenerator::Generate("abcdefghijklmnop", Box(one, 0));
    EXPECT_GT(longWord.lines.size(), 3u);
    for (const auto& line : longWord.lines)
        EXPECT_LE(line.width, one + 0.01f);
}

TEST_F(TextGeneratorTest, TruncatesLinesThatDoNotFitAndBestFitShrinks) {
    TextGenerationSettings s = Box(200, 60, 40);
    TextLayout l = TextGenerator::Generate("one two three four five six", s);
    // At size 40 only one line fits into a height of 60. The dropped lines still count in
    // totalLineCount, which is how a caller can tell that text was cut.
    EXPECT_EQ(l.lines.size(), 1u);
    EXPECT_GT(l.totalLineCount, 1);
    EXPECT_FALSE(l.fits);

    s.resizeTextForBestFit = true;
    s.resizeTextMinSize = 8;
    s.resizeTextMaxSize = 40;
    TextLayout fit = TextGenerator::Generate("one two three four five six", s);
    // Size 40 was just shown not to fit, so best fit has to settle lower, but not below the
    // minimum of 8, and then keep every line.
    EXPECT_TRUE(fit.fits);
    EXPECT_LT(fit.fontSizeUsed, 40);
    EXPECT_GE(fit.fontSizeUsed, 8);
    EXPECT_EQ(static_cast<int>(fit.lines.size()), fit.totalLineCount);
}

TEST_F(TextGeneratorTest, AlignmentPlacesQuadsInTheRectangle) {
    struct Case {
        TextAnchor a;
        // A value of 0 asks for ink close to that edge, and -2 asks for ink centred between both
        // edges.
        float expectLeftGap, expectRightGap; // -1: do not check
    } cases[] = {
        {TextAnchor::UpperLeft, 0, -1}, {TextAnchor::MiddleRight, -1, 0}, {TextAnchor::LowerCenter, -2, -2}};
    for (const auto& c : cases) {
        TextGenerationSettings s = Box(400, 200);
        s.alignment = c.a;
        TextLayout l = TextGenerator::Generate("Hi", s);
        ASSERT_FALSE(l.quads.empty());
        float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
        for (const auto& q : l.quads) {
            minX = std::min(minX, q.min.x);
            maxX = std::max(maxX, q.max.x);
            minY = std::min(minY, q.min.y);
            maxY = std::max(maxY, q.max.y);
        }
        // The rectangle is centred on its pivot: x -200..200, y -100..100.
        EXPECT_GE(minX, -200.f);
        EXPECT_LE(maxX, 200.f);
        if (c.expectLeftGap == 0) {
            // The slack of 8 is there because a glyph's ink need not start exactly at the edge of
            // its advance.
            EXPECT_LT(minX + 200, 8.f);
        }
        if (c.expectRightGap == 0) {
            EXPECT_LT(200 - maxX, 8.f);
        }
        if (c.expectLeftGap == -2) {
            EXPECT_NEAR((minX + maxX) / 2, 0, 6.f);
        }
        if (c.a == TextAnchor::UpperLeft) {
            // y points up, so upper text has its top within 40 of the edge at 100, and lower text
            // reaches within 20 of -100.
            EXPECT_GT(maxY, 60.f);
        }
        if (c.a == TextAnchor::LowerCenter) {
            EXPECT_LT(minY, -80.f);
        }
    }
}

TEST_F(TextGeneratorTest, CanvasScaleChangesRasterNotLayout) {
    TextGenerationSettings s = Box(0, 0);
    float w1 = TextGenerator::GetPreferredWidth("Coins 1234", s);
    s.scaleFactor = 0.5f;
    float w2 = TextGenerator::GetPreferredWidth("Coins 1234", s);
    // Widths come back in layout units at either scale, so only small rounding differences are
    // allowed: 3 percent, or 6 on a width of 200.
    EXPECT_NEAR(w1, w2, w1 * 0.03f);
}

TEST(TextUtf8, MalformedBytesBecomeReplacementCharacters) {
    // The "b" is added separately because a hex escape takes every hex digit that follows, so
    // "\x82b" would be read as one escape. The length of 6 covers a, the two-byte 0xE9, a stray
    // 0xFF and a three-byte sequence missing its last byte. That cut sequence yields a single
    // replacement, and the b after it survives.
    auto cps = TextGenerator::DecodeUtf8(std::string("a\xc3\xa9\xff\xe2\x82", 6) + "b");
    ASSERT_EQ(cps.size(), 5u);
    EXPECT_EQ(cps[0], 'a');
    EXPECT_EQ(cps[1], 0xE9u);
    EXPECT_EQ(cps[2], 0xFFFDu);
    EXPECT_EQ(cps[3], 0xFFFDu);
    EXPECT_EQ(cps[4], 'b');
}

} // namespace
