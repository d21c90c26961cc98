// Programs run under node (the simulator, the unit tests): getpid() is always 42 here, so that
// files named after it would clash between programs running at once; each gets a temporary folder
// of its own as TMPDIR instead, removed when it exits.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var fs = require('fs'), os = require('os'), path = require('path');
  var dir = fs.mkdtempSync(path.join(os.tmpdir(), 'stargrip-web-'));
  ENV['TMPDIR'] = dir;
  // The share of its tests a unit-test program runs (tests/CMakeLists.txt).
  for (var name in process.env) if (name.indexOf('GTEST_') === 0) ENV[name] = process.env[name];
  process.on('exit', function () { fs.rmSync(dir, { recursive: true, force: true }); });
});
