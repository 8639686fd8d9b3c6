// The browser's side of the web shell (web_shell.cpp): each call hands over
// to the object the page's script gives the module as Module.page
// (site/vedrik-page.js), which draws, asks and downloads.
mergeInto(LibraryManager.library, {
  // The rows y .. y + h of the canvas's pixels, of which the rectangle changed.
  vedrik_shell_show: function (rgba, x, y, w, h) {
    var bytes = new Uint8Array(wasmMemory.buffer, rgba + y * 1200 * 4, h * 1200 * 4);
    Module['page'].show(bytes, x, y, w, h);
  },
  vedrik_shell_title: function (title) {
    Module['page'].setTitle(UTF8ToString(title));
  },
  vedrik_shell_choose_file: function () {
    Module['page'].chooseFile();
  },
  vedrik_shell_message: function (information, title, text) {
    Module['page'].showMessage(!!information, UTF8ToString(title), UTF8ToString(text));
  },
  vedrik_shell_choice: function (text, first, second) {
    Module['page'].askChoice(UTF8ToString(text), UTF8ToString(first), UTF8ToString(second));
  },
  vedrik_shell_save_picture: function (name, rgba) {
    var bytes = new Uint8Array(wasmMemory.buffer, rgba, 1200 * 675 * 4);
    return Module['page'].savePicture(UTF8ToString(name), bytes) ? 1 : 0;
  },
});
