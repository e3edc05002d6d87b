/**
 * @fileoverview Names the game's script shares with code the optimiser does not see: the page
 * (tools/web/page/index.html), the pack's later parts' loaders (ludo-PART.js), the tests and
 * benchmarks reading the running page. The optimiser renames every other property.
 * @externs
 */

// Only reached under Node.js, which the web build never runs in.
var require;

/** The page's settings for the emscripten runtime (Module). */
Object.prototype.noImageDecoding;
Object.prototype.noAudioDecoding;
Object.prototype.preMainLoop;
Object.prototype.postMainLoop;

/** What the pack's loaders keep on Module, shared with the first part's. */
Object.prototype.dataFileDownloads;
Object.prototype.expectedDataFileDownloads;
Object.prototype.preloadResults;

/** SDL's sound state (Module.SDL2), which the page hands a stand-in context. */
Object.prototype.audioContext;
Object.prototype.audio;
Object.prototype.currentOutputBuffer;

/** The file system the tests read (Module.FS.readFile(path, {encoding: "utf8"})). */
Object.prototype.readFile;
Object.prototype.encoding;
