#ifndef PARVANE_FUZZ_GUIAPP_H
#define PARVANE_FUZZ_GUIAPP_H

// Starts the one application of a fuzz target that paints or measures: offscreen unless the
// environment says otherwise, with the toolkit's warnings dropped, which bad input makes by the
// thousand. Call once, before the first input.
void startQuietGuiApplication(const char *name);

// Makes this process's run folder below the temporary folder the paths name, for the pictures a
// document stores there, and removes it with what it holds when the target ends.
void makeRunFolder();

#endif
