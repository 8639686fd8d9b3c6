/*
 * Carries the test bed's requests to the page's script and brings the answers back. Frames are
 * converted to the canvas's byte order before they are handed over. A request that waits for a
 * person stores its callback and returns at once; the matching answer call later takes the
 * callback out and runs it.
 */
#include "app/web/web_shell.h"

#include <emscripten/emscripten.h>

#include <cstddef>
#include <utility>

#include "core/surface_layout.h"

// The page's side of the shell (page_library.js).
extern "C" {
void vedrik_shell_show(const uint32_t* rgba, int x, int y, int w, int h);
void vedrik_shell_title(const char* title);
void vedrik_shell_choose_file();
void vedrik_shell_message(int information, const char* title, const char* text);
void vedrik_shell_choice(const char* text, const char* first, const char* second);
// Starts the download of a 1200 x 675 picture; 0 when the browser refused.
int vedrik_shell_save_picture(const char* fileName, const uint32_t* rgba);
}

namespace vedrik {

namespace {

// 0xAARRGGBB to the canvas's bytes R, G, B and an opaque alpha (the fourth
// byte of a frame's pixel has no visible effect).
inline uint32_t canvasPixel(uint32_t p) { return 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu); }

}  // namespace

// Sized for the whole client image, because show converts only the changed rectangle and leaves
// the other pixels as earlier calls wrote them.
WebShell::WebShell() : rgba_(size_t(ClientImage::Width) * ClientImage::Height) {}

void WebShell::show(const ClientImage& image, Rect changed) {
    // The rectangle is not clipped here, so it must lie within the client image.
    for (int y = changed.y; y < changed.y + changed.h; ++y) {
        const size_t row = size_t(y) * ClientImage::Width;
        // For example, 0x00112233 becomes 0xFF332211, which lies in little-endian memory as 11 22
        // 33 FF.
        for (int x = changed.x; x < changed.x + changed.w; ++x) rgba_[row + x] = canvasPixel(image.pixels()[row + x]);
    }
    vedrik_shell_show(rgba_.data(), changed.x, changed.y, changed.w, changed.h);
}

void WebShell::setTitle(const std::string& title) { vedrik_shell_title(title.c_str()); }

double WebShell::seconds() { return emscripten_get_now() / 1000.0; }

void WebShell::chooseFile(std::function<void(const ChooseResult&)> done) {
    // Stored before the page is asked, so an answer finds it however soon it comes. There is one
    // slot, so a new request replaces an unanswered one.
    choose_ = std::move(done);
    vedrik_shell_choose_file();
}

void WebShell::answerChoose(const ChooseResult& result) {
    if (!choose_) return;
    auto done = std::move(choose_);
    // Cleared before done runs, so that done may ask for another file without its new callback
    // being wiped.
    choose_ = nullptr;
    done(result);
}

void WebShell::showMessage(MessageKind kind, const std::string& title, const std::string& text,
                           std::function<void()> done) {
    messages_.push_back(std::move(done));
    vedrik_shell_message(kind == MessageKind::Information, title.c_str(), text.c_str());
}

void WebShell::closeMessage() {
    if (messages_.empty()) return;
    auto done = std::move(messages_.front());
    // Removed before the call for the same reason: done may show another message, which joins the
    // back.
    messages_.pop_front();
    done();
}

void WebShell::askChoice(const std::string& text, const std::string& first, const std::string& second,
                         std::function<void(int)> done) {
    choice_ = std::move(done);
    vedrik_shell_choice(text.c_str(), first.c_str(), second.c_str());
}

void WebShell::answerChoice(int button) {
    if (!choice_) return;
    auto done = std::move(choice_);
    choice_ = nullptr;
    // Any button but 0 is reported as 1.
    done(button == 0 ? 0 : 1);
}

SavedPicture WebShell::savePicture(const std::string& baseName, const uint32_t* frame) {
    // A buffer of its own, which leaves the canvas pixels in rgba_ untouched; frame must hold
    // FramePixels words.
    std::vector<uint32_t> picture(FramePixels);
    for (size_t i = 0; i < picture.size(); ++i) picture[i] = canvasPixel(frame[i]);
    SavedPicture saved;
    const std::string name = baseName + ".png";
    if (vedrik_shell_save_picture(name.c_str(), picture.data()))
        saved.path = name;
    else
        saved.error = "The picture was not saved: the browser made no PNG of the frame.";
    return saved;
}

}  // namespace vedrik
