#pragma once

// What the match flow and the in-match menu ask of the advertising layer. The layer lives for
// the whole run; it registers itself here when it starts and unregisters when it goes, so the
// match layer never includes the layer that serves adverts.
class Advertising {
public:
    virtual ~Advertising() = default;

    // The live advertising layer, or nullptr when none is running (then no advert is shown).
    static Advertising* Current() { return current; }
    // Make `layer` the live advertising layer; nullptr removes it.
    static void SetCurrent(Advertising* layer) { current = layer; }

    // True when a full-screen advert has loaded and can be shown.
    virtual bool InterstitialLoaded() const = 0;
    // Show the loaded full-screen advert. When it completes, is clicked or fails to show, the
    // layer continues once: `RestartGame` if the match manager's `isRestart` is set, else
    // `LoadMainScene`.
    virtual void ShowInterstitial() = 0;
    // True when a banner advert has loaded and can be shown.
    virtual bool BannerLoaded() const = 0;
    // Show the loaded banner at its configured place (top centre by default).
    virtual void ShowBanner() = 0;
    // Hide the banner.
    virtual void HideBanner() = 0;

private:
    static inline Advertising* current = nullptr;
};
