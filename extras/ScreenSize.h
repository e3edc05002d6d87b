#pragma once

// The world extent that the main camera shows: twice the world coordinates of the point it
// maps to the top-right corner of its view (depth 0). For a camera centred on the origin
// these are the visible world height and width.
class ScreenSize {
public:
    // Twice the world y of the view's top-right corner.
    static float GetScreenToWorldHeight();
    // Twice the world x of the view's top-right corner.
    static float GetScreenToWorldWidth();
};
