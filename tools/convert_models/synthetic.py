"""The synthetic picture the reference outputs are computed for: a head-and-shoulders figure
(skin-coloured head with dark eyes and a mouth, dark clothes) on a smooth colour pattern, given
by formulas so that the C++ test (tests/face/test_learned_models.cpp) makes the same values.
Every blend is continuous, so rounding differences between the two languages stay at the last
bit of a float.

For a picture of width W and height H, pixel (x, y) has u = (x + 0.5) / W, v = (y + 0.5) / H and
  background  R = 0.5 + 0.45 sin(7u + 3v), G = 0.5 + 0.45 cos(5v - 4u + 1),
              B = 0.5 + 0.45 sin(9 sqrt((u - 0.5)^2 + (v - 0.45)^2) + 2)
and the shapes below are laid over it in order, each with the weight
clamp((1 - d) * sharpness, 0, 1), d being the point's elliptic distance from the shape's centre.
"""

import numpy as np

# centre u, v; radii u, v; sharpness; colour R, G, B
SHAPES = [
    ((0.50, 0.38), (0.17, 0.23), 12.0, (0.87, 0.68, 0.56)),   # head
    ((0.50, 1.05), (0.42, 0.38), 12.0, (0.16, 0.22, 0.38)),   # shoulders
    ((0.43, 0.35), (0.030, 0.020), 4.0, (0.10, 0.07, 0.06)),  # eye on the left
    ((0.57, 0.35), (0.030, 0.020), 4.0, (0.10, 0.07, 0.06)),  # eye on the right
    ((0.50, 0.50), (0.060, 0.016), 4.0, (0.60, 0.25, 0.25)),  # mouth
]


def picture(width, height):
    """[height, width, 3] float32 RGB values 0..1."""
    y, x = np.mgrid[0:height, 0:width].astype(np.float64)
    u = (x + 0.5) / width
    v = (y + 0.5) / height
    r = np.sqrt((u - 0.5) ** 2 + (v - 0.45) ** 2)
    colour = np.stack([0.5 + 0.45 * np.sin(7 * u + 3 * v),
                       0.5 + 0.45 * np.cos(5 * v - 4 * u + 1),
                       0.5 + 0.45 * np.sin(9 * r + 2)], axis=-1)
    for (cu, cv), (ru, rv), sharpness, rgb in SHAPES:
        d = np.sqrt(((u - cu) / ru) ** 2 + ((v - cv) / rv) ** 2)
        weight = np.clip((1 - d) * sharpness, 0, 1)[..., None]
        colour = colour * (1 - weight) + np.asarray(rgb) * weight
    return colour.astype(np.float32)
