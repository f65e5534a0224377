// The headless game under node: it sees the real environment (HOME,
// XDG_DATA_HOME, GRAVELOCK_SAVE), as the native one does, so its default save
// is the same file; and it reads its wasm from the disk itself (node's fetch()
// would be taken for a browser's and handed a file path).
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
