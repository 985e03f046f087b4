// Gives the precompiled standard headers of the libraries a source to be built with.
