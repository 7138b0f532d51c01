// Programs run under node (the tools and the tests) see the environment they were started
// with, as native programs do: the tests pass paths and switches through it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
