// turtle_image.h - the turtle's 24 images as the graphics service alone draws
// them from their shapes, for tests that check where the turtle stands and
// which way it points on a screen.
#pragma once

#include "picture.h"

namespace test_support {

// Image j (0..23, heading j x 15 degrees): a 31 x 31 square holding a filled
// triangle, outline yellow and interior light blue, on black; square pixel
// (14, 14) lies on the turtle's position.
const Picture& turtle_image(int j);

// The image shown at a heading of 0..359: the nearest multiple of 15 degrees,
// 353 and above back to image 0.
int turtle_image_for(int heading);

// Combines image j with the picture by exclusive-or, the turtle at (x, y) of
// the picture, only inside the clip rectangle: what showing the turtle there
// does to a screen.
void put_turtle(Picture& picture, int j, int x, int y, Rect clip);

}  // namespace test_support
