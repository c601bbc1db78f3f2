#pragma once

#include <map>

#include "core/ui/UIType.h"
#include "platform/object/Object.h"

namespace game {

class UIBaseWindow;

// The created windows by type. A window is made from its template on first request, wrapped in
// a frame, and kept until its scene goes; then the next request makes it again.
class UIWindowManager {
public:
    static UIWindowManager& GetInstance();

    // The window of `uiType`, or nullptr (and an error naming the type) when it has no template.
    UIBaseWindow* GetWindow(UIType uiType);

    std::map<UIType, platform::Ref<UIBaseWindow>> allWindowDic;
};

} // namespace game
