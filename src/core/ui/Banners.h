#pragma once

namespace game {

// The ad coordinator's two banners as the core windows need them: the mediation banner and the
// rectangle banner. The coordinator lives in the ads layer, above core; it implements this, and
// the ads layer installs how to find it when it registers its components. Before that, or while
// there is no coordinator, `Current()` is null: no banner is loaded and there is none to hide.
class Banners {
public:
    virtual bool IsBannerLoaded() = 0;
    virtual bool ShowBanner() = 0;
    virtual void HideBanner() = 0;
    virtual void HideBanner_Banner() = 0;

    using Source = Banners* (*)();
    static void SetSource(Source source) { source_ = source; }
    static Banners* Current() { return source_ ? source_() : nullptr; }

protected:
    ~Banners() = default;

private:
    static inline Source source_ = nullptr; // installed by the ads layer
};

} // namespace game
