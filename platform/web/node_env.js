// The headless game under node: it sees the real environment (HOME,
// XDG_DATA_HOME, GRAVELOCK_SAVE), as the native one does, so its default save
// is the same file; it reads its wasm from the disk itself (node's fetch()
// would be taken for a browser's and handed a file path); and it tunes V8's
// tier-up before the wasm is compiled, which is when V8 reads those flags.

// V8 runs each function first as quickly compiled code and recompiles the busy
// ones with its optimising compiler on background threads. Left to itself it
// also recompiled code that only the start runs hot, on every thread it had:
// half a second of work that a loaded or two-core machine took from the game,
// and that the program's exit waited for. A budget of 50 million leaves most of
// that code alone, and two threads leave the game one. A flag given to node by
// hand wins.
(function () {
  var given = process.execArgv.join(" ") + " " + (process.env.NODE_OPTIONS || "");
  var tiering = { "--wasm-tiering-budget": 50000000, "--wasm-num-compilation-tasks": 2 };
  for (var flag in tiering)
    if (given.indexOf(flag) < 0) require("v8").setFlagsFromString(flag + "=" + tiering[flag]);
})();
Module.preRun = [].concat(Module.preRun || []);
Module.preRun.push(function () {
  var env = process.env;
  for (var name in env) ENV[name] = env[name];
});
Module.instantiateWasm = function (imports, receive) {
  var bytes = require("fs").readFileSync(require("path").join(__dirname, "gravelock.wasm"));
  WebAssembly.instantiate(bytes, imports).then(function (result) {
    receive(result.instance, result.module);
  });
  return {};
};
