// The toolkit's one fixed text metric (see UIToolkit.h).
#include "UI/UIToolkit.h"

#include <unicode/uchar.h>

namespace {
// Code points of the text, with the UTF-16 range each covers.
struct CodePoint {
    UChar32 cp;
    // A half-open range in UTF-16 units: 1 long, or 2 for a surrogate pair.
    size_t begin, end;
};

// An unpaired surrogate is kept as a code point of its own, so the ranges cover the text without
// gaps.
std::vector<CodePoint> CodePoints(std::u16string_view s) {
    std::vector<CodePoint> out;
    for (size_t i = 0; i < s.size();) {
        UChar32 cp = s[i];
        size_t n = 1;
        // The length check keeps a high surrogate at the very end from reading past the text. D83D
        // DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if ((cp & 0xFC00) == 0xD800 && i + 1 < s.size() && (s[i + 1] & 0xFC00) == 0xDC00) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
            n = 2;
        }
        out.push_back({cp, i, i + n});
        i += n;
    }
    return out;
}

// True for what attaches to the character before it: marks, variation selectors and the zero-width
// joiner. The character after a joiner still starts a new piece.
bool Extends(UChar32 cp) {
    int8_t cat = u_charType(cp);
    return cat == U_NON_SPACING_MARK || cat == U_ENCLOSING_MARK || cat == U_COMBINING_SPACING_MARK ||
           (cp >= 0xFE00 && cp <= 0xFE0F) || cp == 0x200D || (cp >= 0xE0100 && cp <= 0xE01EF);
}

int Width(UChar32 cp) {
    // This test comes first because many combining marks have ambiguous East Asian width and would
    // otherwise count as 2.
    if (Extends(cp)) return 0;
    if (cp == 0x20AC) return 1;
    int w = u_getIntPropertyValue(cp, UCHAR_EAST_ASIAN_WIDTH);
    return (w == U_EA_FULLWIDTH || w == U_EA_WIDE || w == U_EA_AMBIGUOUS) ? 2 : 1;
}
}  // namespace

int UITextUnitWidth(SInt16 font) {
    switch (font) {
    case kControlFontSmallSystemFont:
    case kControlFontSmallBoldSystemFont:
    case kControlFontViewSystemFont: return 6;
    case kControlFontMiniSystemFont: return 5;
    default: return 7;
    }
}

int UITextLineHeight(SInt16 font) {
    switch (font) {
    case kControlFontSmallSystemFont:
    case kControlFontSmallBoldSystemFont:
    case kControlFontViewSystemFont: return 14;
    case kControlFontMiniSystemFont: return 12;
    default: return 16;
    }
}

int UITextDisplayWidth(std::u16string_view text) {
    int w = 0;
    for (const CodePoint& p : CodePoints(text))
        if (p.cp != '\n' && p.cp != '\r') w += Width(p.cp);
    return w;
}

int UITextWidth(std::u16string_view text, SInt16 font) { return UITextDisplayWidth(text) * UITextUnitWidth(font); }

std::vector<std::u16string> UITextComposedCharacters(std::u16string_view text) {
    std::vector<std::u16string> out;
    for (const CodePoint& p : CodePoints(text)) {
        std::u16string_view piece = text.substr(p.begin, p.end - p.begin);
        // A mark at the very start has nothing to attach to and becomes a piece of its own.
        if (!out.empty() && Extends(p.cp)) out.back() += piece;
        else out.emplace_back(piece);
    }
    return out;
}

// Fills lines greedily, keeping used equal to the width of the last line. The result holds at
// least one line.
std::vector<std::u16string> UITextWrap(std::u16string_view text, SInt16 font, int width) {
    std::vector<std::u16string> lines(1);
    int used = 0;
    // Where the current line may be broken: just after its last space.
    size_t breakAt = std::u16string::npos;
    int usedAtBreak = 0;
    for (const std::u16string& ch : UITextComposedCharacters(text)) {
        // Each of the two characters ends a line, so "\r\n" leaves an empty line between.
        if (ch == u"\n" || ch == u"\r") {
            lines.emplace_back();
            used = 0;
            breakAt = std::u16string::npos;
            continue;
        }
        const int w = UITextWidth(ch, font);
        // The test for used > 0 lets a character wider than the whole line stand alone instead of
        // opening empty lines.
        if (used > 0 && used + w > width && ch != u" ") {
            std::u16string& line = lines.back();
            if (breakAt != std::u16string::npos && breakAt < line.size()) {
                // The word that does not fit moves down whole.
                std::u16string rest = line.substr(breakAt);
                line.erase(breakAt);
                while (!line.empty() && line.back() == u' ') line.pop_back();
                lines.push_back(std::move(rest));
                // What remains is the width of the moved word. "ab cde" at width 35 overflows at
                // "e" with used 35 and usedAtBreak 21: "cd" moves down with 14, and the lines
                // become "ab" and "cde".
                used -= usedAtBreak;
            } else {
                lines.emplace_back();
                used = 0;
            }
            breakAt = std::u16string::npos;
        }
        if (ch == u" " && used + w > width) {
            // A space that ends a full line: the next word starts the next one.
            lines.emplace_back();
            used = 0;
            breakAt = std::u16string::npos;
            continue;
        }
        lines.back() += ch;
        used += w;
        if (ch == u" ") {
            breakAt = lines.back().size();
            usedAtBreak = used;
        }
    }
    return lines;
}

int UITextLineCount(std::u16string_view text, SInt16 font, int width) {
    return int(UITextWrap(text, font, width).size());
}

// An empty text still gets the height of one line, 16 in the system font.
int UITextBestHeight(std::u16string_view text, SInt16 font, int width) {
    return UITextLineCount(text, font, width) * UITextLineHeight(font);
}
