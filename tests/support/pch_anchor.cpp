// Gives the tests' shared precompiled header a source to be built with.
