#pragma once

namespace platform {

// Components that take part in the layout pass of the canvases (Canvas::ForceUpdateCanvases).
// The pass walks each canvas tree parents first: on every active object it lets the enabled
// self controllers size the object, places the object's transform, then lets the enabled layout
// groups place the children, and goes on with the children.
class ILayoutSelfController {
public:
    virtual ~ILayoutSelfController() = default;
    // Sets the object's own size (a text fitting its preferred size).
    virtual void ApplySelfLayout() = 0;
};

// Something with a natural size the layout can fit an object to (a text, a grid).
class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual float preferredWidth() const = 0;
    virtual float preferredHeight() const = 0;
};

class ILayoutGroup {
public:
    virtual ~ILayoutGroup() = default;
    // Sets the anchors, sizes and positions of the children (a grid).
    virtual void ApplyChildLayout() = 0;
};

// A layout controller whose inputs are public fields that code may change at any time (a text's
// string, a grid's cell size). The layout pass runs only when something changed, so while such a
// controller is active and enabled it is watched (EventSystem::Watch): each frame it is asked
// whether its inputs differ from those it last laid out with.
class ILayoutWatched {
public:
    virtual ~ILayoutWatched() = default;
    virtual bool LayoutInputsChanged() const = 0;
};

} // namespace platform
