// The number of workers started with the module, the most the engine's
// threads can use at once (a frame draws on the caller and up to this many
// more): one per processor, at least 4, at most 32.
Module['vedrikPool'] = Module['vedrikPool'] || Math.min(32, Math.max(4,
    typeof navigator == 'object' && navigator.hardwareConcurrency ? navigator.hardwareConcurrency :
    typeof require == 'function' ? require('os').cpus().length : 4));
