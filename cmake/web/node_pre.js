// node's fetch takes no file paths: hiding it keeps the loader on the file
// system, where the program's .wasm file lies beside its .js file.
var fetch = undefined;
