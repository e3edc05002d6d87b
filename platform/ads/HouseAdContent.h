#pragma once

#include <string>

// What the house adverts show: pictures of the pack, the address a tap opens and how long
// the full-screen advert runs before it can be closed.
struct HouseAdContent {
    // Full-screen picture, relative to the pack (540 x 960).
    std::string interstitialPicture = "pictures/ads/fullscreen.png";
    // Banner picture, relative to the pack (540 x 90).
    std::string bannerPicture = "pictures/ads/banner.png";
    // Web address a tap on an advert opens (empty: a tap does nothing).
    std::string clickUrl;
    // Seconds (real time) before the close control appears.
    float closeDelaySeconds = 3;
};
