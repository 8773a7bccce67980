// bunny-care-headless under node: the program sees the environment node was started with (HOME,
// XDG_DATA_HOME, ...), as the desktop binary does, instead of the web runtime's made-up one.
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  if (typeof process === "object" && process.env) {
    for (var name in process.env) ENV[name] = process.env[name];
  }
});
