#pragma once

#include <memory>

#include "platform/object/Component.h"

namespace platform {
class Button;
class Image;
class Sprite;
} // namespace platform

namespace game {

// One cell of the head picker: a head picture, its selection mark and the button that picks it.
class HeadIconItem : public platform::Component {
public:
    platform::Ref<platform::Image> _headImg;        // "Image_Head"
    platform::Ref<platform::GameObject> _chooseImg; // "Image_Choose", the selection mark
    platform::Ref<platform::Button> _chooseBtn;     // "Button_Choose"
    int _imageIndex = -1;                           // the cell's head icon number, from 1

    void Awake() override;

    // Shows `sprite` as head number `index`, marked when it is the one in use.
    void Init(int index, std::shared_ptr<const platform::Sprite> sprite, int currentIndex);
    // Marks the cell exactly when its number is `index`.
    void SetChooseImgState(int index);
    void OnClickChooseBtn();
};

} // namespace game
