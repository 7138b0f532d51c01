// Programs run under node (the tools and the tests) see the environment they were started
// with, as native programs do: the tests pass paths and switches through it. They also learn
// where their script is, which a native program reads from /proc/self/exe, to find the
// resources beside it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
  ENV['RIMEHOLT_PROGRAM_DIR'] = __dirname;
});
