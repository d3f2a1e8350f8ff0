#ifndef PARVANE_GRIDSETTINGS_H
#define PARVANE_GRIDSETTINGS_H

// The grid of a document: a plain record copied as a whole; tools/guides/griddrawing.h draws it. It
// is not stored in the document file, so every document starts with these defaults. Lengths are
// document units.
struct CTGridSettings
{
    bool snap = false;
    int horizontalSpacing = 10; // between horizontal lines, along y
    int verticalSpacing = 10; // between vertical lines, along x
    bool useMargins = true; // the grid starts at the page's text area
    int horizontalOrigin = 3; // offsets used while useMargins is off
    int verticalOrigin = 2;
    bool display = false;
    bool verticalLines = true;
    int verticalEvery = 1; // every n-th vertical position is drawn; 0 none
    int horizontalEvery = 1; // every n-th horizontal position is drawn; 0 none
};

#endif
