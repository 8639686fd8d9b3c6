/*
 * Renders a line of text with a font that is opened on first use, and keeps both the font and the
 * last surface between calls until closeCaptionFont releases them.
 */
#include "app/platform/caption_font.h"

#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <string>

namespace vedrik::platform {

namespace {

// 14 pixels: a line of about 17 rows, which fits the strip below row 10.
constexpr int CaptionPixelSize = 14;

TTF_Font* font = nullptr;
bool fontTried = false;
std::string lastText;
SDL_Surface* lastLine = nullptr;

std::string monospaceFontFile() {
    std::string file;
    if (!FcInit()) return file;
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("monospace"));
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied before the pattern is destroyed.
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) file = reinterpret_cast<char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file;
}

TTF_Font* captionFont() {
    if (fontTried) return font;
    // Set before the attempt so that a failure is remembered too and not repeated for every frame.
    fontTried = true;
    if (TTF_Init() != 0) return nullptr;
    std::string file = monospaceFontFile();
    if (!file.empty()) font = TTF_OpenFont(file.c_str(), CaptionPixelSize);
    if (!font) font = TTF_OpenFont("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", CaptionPixelSize);
    return font;
}

}  // namespace

// The returned surface stays valid until a call with different text or closeCaptionFont; callers
// must not free it.
SDL_Surface* renderCaptionLine(const char* text, int length) {
    TTF_Font* f = captionFont();
    if (!f) return nullptr;
    std::string line(text, size_t(length));
    if (lastLine && line == lastText) return lastLine;
    if (lastLine) SDL_FreeSurface(lastLine);
    lastLine = TTF_RenderUTF8_Shaded(f, line.c_str(), SDL_Color{0, 0, 0, 255}, SDL_Color{255, 255, 255, 255});
    lastText = line;
    return lastLine;
}

void closeCaptionFont() {
    if (lastLine) SDL_FreeSurface(lastLine);
    lastLine = nullptr;
    lastText.clear();
    if (font) TTF_CloseFont(font);
    font = nullptr;
    // The font has to be closed before the library shuts down. Clearing fontTried afterwards lets
    // a later request start afresh.
    if (fontTried && TTF_WasInit()) TTF_Quit();
    fontTried = false;
}

}  // namespace vedrik::platform
